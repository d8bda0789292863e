#!/bin/sh
# Adds 200 small clips of mixed kinds to the clip list editor (offscreen, the real editor and
# media library) and compares its time per clip with the library's information call on the same
# files. The last line reads "ours/library R". Not run by CI.
#   bench/app/run_intake_bench.sh [BUILD_DIR] [WORK_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${1:-$repo/build}
work=${2:-/tmp/intake_bench}
count=200
mkdir -p "$work/kinds" "$work/clips"

# name | ffmpeg input and output options (three seconds of a test picture, with or without sound)
make_kind() {
    name=$1
    shift
    [ -s "$work/kinds/$name" ] && return 0
    # shellcheck disable=SC2086
    ffmpeg -nostdin -hide_banner -loglevel error -y "$@" "$work/kinds/making.$name"
    mv "$work/kinds/making.$name" "$work/kinds/$name"
}
picture="-f lavfi -i testsrc2=size=320x240:rate=25:duration=3"
sound="-f lavfi -i sine=frequency=440:sample_rate=48000:duration=3"
make_kind h264_aac.mp4 $picture $sound -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -shortest
make_kind h264_vorbis.mkv $picture $sound -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a libvorbis -shortest
make_kind mpeg4_mp3.avi $picture $sound -c:v mpeg4 -c:a libmp3lame -shortest
make_kind video_only.mp4 $picture -c:v libx264 -preset veryfast -pix_fmt yuv420p
make_kind mpeg2_mp2.mpg -f lavfi -i testsrc=size=352x288:rate=25:duration=3 $sound -c:v mpeg2video -c:a mp2 -f vob -shortest
make_kind vp8_opus.webm $picture $sound -c:v libvpx -b:v 500k -c:a libopus -shortest
make_kind wide_h264_aac.mov -f lavfi -i testsrc2=size=640x360:rate=30:duration=3 $sound -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -shortest
make_kind mjpeg_pcm.avi $picture $sound -c:v mjpeg -q:v 5 -pix_fmt yuvj420p -c:a pcm_s16le -shortest

set -- "$work"/kinds/*.*
kinds=$#
rm -f "$work"/clips/*
i=0
while [ $i -lt $count ]; do
    k=$((i % kinds + 1))
    eval "source=\${$k}"
    cp "$source" "$work/clips/$(printf 'clip_%03d' $i).${source##*.}"
    i=$((i + 1))
done

cmake --build "$build" -j4 --target intake_bench appart_files designerart_files imageart_files menuart_files windowart_files
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/dist/intake_bench" "$work" "$work"/clips/*
