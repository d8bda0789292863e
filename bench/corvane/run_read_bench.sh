#!/bin/sh
# What the media library reads of large files: the information call with its first picture, and
# one preview picture at the middle, beside ffprobe and an ffmpeg one-picture grab on the same
# files (bytes read and time; the page cache is warm for every side). Not run by CI.
#   bench/corvane/run_read_bench.sh [BUILD_DIR] [WORK_DIR]
# The files are made here (a cut MKV of about 100 MB, a cut MP4 of about 1 GB whose index comes
# first, a TS of about 4 GB joined from three recordings whose clocks each start at 0, the middle
# one silent, as a camcorder card's files joined end to end) and removed at the end.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${1:-$repo/build}
work=${2:-$build/read_bench}
module=$build/dist/CorvaneDLL.so
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
# cut FROM TO MEGABYTES: the first bytes of a file, as a download cut short leaves it
cut_to() { head -c $(($3 * 1024 * 1024)) "$1" > "$2"; }

echo "making the files in $work ..." >&2
# 60 s at 8 Mbit/s, looped (copied, not encoded again) into the long files.
ff -f lavfi -i "testsrc2=size=720x576:rate=25:duration=60" -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=60" \
    -c:v libx264 -preset ultrafast -b:v 8M -maxrate 8M -bufsize 4M -g 50 -pix_fmt yuv420p -c:a aac -b:a 128k "$work/piece.mkv"
ff -stream_loop 2 -i "$work/piece.mkv" -c copy "$work/long.mkv"
cut_to "$work/long.mkv" "$work/cut_100MB.mkv" 100
rm "$work/long.mkv"
ff -stream_loop 27 -i "$work/piece.mkv" -c copy -movflags +faststart "$work/long.mp4"
cut_to "$work/long.mp4" "$work/cut_1GB.mp4" 1024
rm "$work/long.mp4"
ff -f lavfi -i "testsrc2=size=720x576:rate=25:duration=60" -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=60" \
    -c:v mpeg2video -b:v 8M -minrate 8M -maxrate 8M -bufsize 2M -c:a mp2 -f mpegts "$work/sound.ts"
ff -f lavfi -i "testsrc2=size=720x576:rate=25:duration=30" \
    -c:v mpeg2video -b:v 8M -minrate 8M -maxrate 8M -bufsize 2M -an -f mpegts "$work/silent.ts"
# About 2 GB each side of the silent piece: the minute looped, its clock running on.
ff -stream_loop 32 -i "$work/sound.ts" -c copy -f mpegts "$work/long.ts"
cat "$work/long.ts" "$work/silent.ts" "$work/long.ts" > "$work/joined_4GB.ts"
rm "$work/piece.mkv" "$work/sound.ts" "$work/silent.ts" "$work/long.ts"
for f in "$work"/*.mkv "$work"/*.mp4 "$work"/*.ts; do cat "$f" > /dev/null; done

cc -O2 -Wall -Wextra -I"$repo" -x c "$here/read_bench.c" -o "$work/read_bench" -ldl
"$work/read_bench" "$module" "$work" "$work/cut_100MB.mkv" "$work/cut_1GB.mp4" "$work/joined_4GB.ts"
