/* Times the media library in-process against the FFmpeg programs on one file.
 *   corvane_bench MODULE FILE SECOND WORKDIR
 * Each measure runs three times; the median is reported. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bench/corvane/bench_binding.h"

#define RUNS 3

static struct Grabber g;
static const char* file;
static int grab_second;
static char command[4096];

static int Compare(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static double Median(double (*measure)(void)) {
    double times[RUNS];
    int i;
    for (i = 0; i < RUNS; ++i) times[i] = measure();
    qsort(times, RUNS, sizeof times[0], Compare);
    return times[RUNS / 2];
}

/* Media information as the clip editor asks for it: the record, then the first picture. */
static double OursInfo(void) {
    int32_t words[10];
    uint8_t* pixels = NULL;
    int32_t second = 0;
    double start = Now();
    if (g.info(file, 10, words) != 0 || g.frame(words[3], words[4], "2.bmp", &pixels, &second) != 0) {
        fprintf(stderr, "information failed\n");
        exit(1);
    }
    return Now() - start;
}

/* A whole grabber run: open, one frame at the second, fetched at full size, close. */
static double OursGrab(void) {
    uint8_t* pixels = NULL;
    int32_t second = 0;
    char start_text[] = "0";
    double start = Now();
    g.init(NULL, 2, file, "", start_text);
    g.next_time(grab_second);
    if (g.frame(1920, 1080, NULL, &pixels, &second) != 0 || second != grab_second) {
        fprintf(stderr, "grab failed\n");
        exit(1);
    }
    g.uninit();
    return Now() - start;
}

static double Program(void) {
    double start = Now();
    if (system(command) != 0) {
        fprintf(stderr, "failed: %s\n", command);
        exit(1);
    }
    return Now() - start;
}

static void Report(const char* what, double ours, double theirs, const char* program) {
    printf("%-18s ours %8.1f ms   %-28s %8.1f ms   ratio %.1fx\n", what, ours * 1000, program, theirs * 1000,
           theirs / ours);
}

int main(int argc, char** argv) {
    double ours, theirs;
    if (argc < 5) {
        fprintf(stderr, "usage: corvane_bench MODULE FILE SECOND WORKDIR\n");
        return 2;
    }
    file = argv[2];
    grab_second = atoi(argv[3]);
    if (!BindGrabber(argv[1], &g)) return 1;

    snprintf(command, sizeof command, "ffprobe -v error -show_format -show_streams '%s' > /dev/null", file);
    Program(); /* the file into the page cache for both sides */
    ours = Median(OursInfo);
    theirs = Median(Program);
    Report("media information", ours, theirs, "ffprobe");

    snprintf(command, sizeof command, "ffmpeg -nostdin -v error -y -ss %d -i '%s' -frames:v 1 '%s/grab.bmp'",
             grab_second, file, argv[4]);
    ours = Median(OursGrab);
    theirs = Median(Program);
    Report("frame grab", ours, theirs, "ffmpeg -ss -frames:v 1");
    dlclose(g.module);
    return 0;
}
