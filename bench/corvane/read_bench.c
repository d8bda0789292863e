/* What the media library reads of large files, against ffprobe and an ffmpeg one-picture grab:
 * bytes read and time for the information call with its first picture, and for one preview
 * picture at the middle of the file.
 *   read_bench MODULE WORKDIR FILE...
 * FFmpeg's programs say what they read at their verbose level ("Statistics: N bytes read"). */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "bench/corvane/bench_binding.h"

static struct Grabber g;

struct Cost {
    double mb;
    double ms;
};

static long long BytesRead(void) {
    int64_t bytes = 0;
    g.tally(&bytes, NULL);
    return (long long)bytes;
}

/* Runs a program of FFmpeg's at its verbose level: its time, and the bytes its input read. */
static struct Cost Program(const char* command) {
    struct Cost cost = {0, 0};
    char line[1024];
    long long bytes = 0;
    double start = Now();
    FILE* pipe = popen(command, "r");
    if (!pipe) exit(1);
    while (fgets(line, sizeof line, pipe)) {
        const char* at = strstr(line, "Statistics: ");
        long long read = 0;
        if (at && strstr(at, "bytes read") && sscanf(at, "Statistics: %lld bytes read", &read) == 1) bytes += read;
    }
    pclose(pipe);
    cost.ms = (Now() - start) * 1000;
    cost.mb = (double)bytes / (1 << 20);
    return cost;
}

/* The information call as the clip editor makes it: the record, then the first picture. */
static struct Cost OursInfo(const char* file, int32_t* words) {
    struct Cost cost;
    uint8_t* pixels = NULL;
    int32_t second = 0;
    long long before = BytesRead();
    double start = Now();
    if (g.info(file, 10, words) != 0 || g.frame(words[3], words[4], "2.bmp", &pixels, &second) != 0) {
        fprintf(stderr, "information failed for %s\n", file);
        exit(1);
    }
    cost.ms = (Now() - start) * 1000;
    cost.mb = (double)(BytesRead() - before) / (1 << 20);
    return cost;
}

/* One preview picture at the second, the grabber already open at the file's start. */
static struct Cost OursPicture(const char* file, int at) {
    struct Cost cost;
    uint8_t* pixels = NULL;
    int32_t second = 0;
    long long before;
    double start;
    g.init(NULL, 2, file, "", "0");
    g.frame(64, 48, NULL, &pixels, &second);
    before = BytesRead();
    start = Now();
    g.next_time(at);
    if (g.frame(720, 576, NULL, &pixels, &second) != 0) fprintf(stderr, "no picture at %d s of %s\n", at, file);
    cost.ms = (Now() - start) * 1000;
    cost.mb = (double)(BytesRead() - before) / (1 << 20);
    g.uninit();
    return cost;
}

int main(int argc, char** argv) {
    int i;
    char command[4096];
    if (argc < 4) {
        fprintf(stderr, "usage: read_bench MODULE WORKDIR FILE...\n");
        return 2;
    }
    if (!BindGrabber(argv[1], &g)) return 1;
    if (!g.tally) {
        fprintf(stderr, "%s keeps no read tally\n", argv[1]);
        return 1;
    }

    printf("| file | size | length | information + first picture: ours | ffprobe | picture at the middle: ours | ffmpeg -ss -frames:v 1 |\n");
    printf("|---|---|---|---|---|---|---|\n");
    for (i = 3; i < argc; ++i) {
        const char* file = argv[i];
        const char* name = strrchr(file, '/') ? strrchr(file, '/') + 1 : file;
        struct stat status;
        int32_t words[10];
        struct Cost ours_info, probe, ours_picture, grab;
        if (stat(file, &status) != 0) return 1;
        ours_info = OursInfo(file, words);
        snprintf(command, sizeof command, "ffprobe -v verbose -show_format -show_streams '%s' 2>&1 >/dev/null", file);
        probe = Program(command);
        ours_picture = OursPicture(file, words[0] / 2);
        snprintf(command, sizeof command,
                 "ffmpeg -nostdin -v verbose -y -ss %d -i '%s' -frames:v 1 '%s/grab.bmp' 2>&1 >/dev/null", words[0] / 2,
                 file, argv[2]);
        grab = Program(command);
        printf("| %s | %.0f MB | %d s | %.1f MB, %.0f ms | %.1f MB, %.0f ms | %.1f MB, %.0f ms | %.1f MB, %.0f ms |\n", name,
               (double)status.st_size / (1 << 20), words[0], ours_info.mb, ours_info.ms, probe.mb, probe.ms,
               ours_picture.mb, ours_picture.ms, grab.mb, grab.ms);
        fflush(stdout);
    }
    dlclose(g.module);
    return 0;
}
