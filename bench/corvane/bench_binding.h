/* What the media library's benches share: a monotonic clock, and the information and grabber
 * calls bound from the module by name, as the program binds them. */
#ifndef BENCH_CORVANE_BENCH_BINDING_H
#define BENCH_CORVANE_BENCH_BINDING_H

#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

#include "libs/corvane/CorvaneDLL.h"

static inline double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

struct Grabber {
    void* module;
    X_GetFileinfo_GetPic_fn info;
    X_Get_Frame_fn frame;
    X_GetFrame_Init_fn init;
    X_Set_NextFrame_Time_fn next_time;
    X_GetFrame_UnInit_fn uninit;
    X_GetReadTally_fn tally; /* null in a module older than the read tally */
};

/* The module at Path opened and its calls bound; 0, said on stderr, when it or a call is missing. */
static inline int BindGrabber(const char* path, struct Grabber* g) {
    g->module = dlopen(path, RTLD_NOW);
    if (!g->module) {
        fprintf(stderr, "%s\n", dlerror());
        return 0;
    }
    g->info = (X_GetFileinfo_GetPic_fn)dlsym(g->module, "X_GetFileinfo_GetPic");
    g->frame = (X_Get_Frame_fn)dlsym(g->module, "X_Get_Frame");
    g->init = (X_GetFrame_Init_fn)dlsym(g->module, "X_GetFrame_Init");
    g->next_time = (X_Set_NextFrame_Time_fn)dlsym(g->module, "X_Set_NextFrame_Time");
    g->uninit = (X_GetFrame_UnInit_fn)dlsym(g->module, "X_GetFrame_UnInit");
    g->tally = (X_GetReadTally_fn)dlsym(g->module, "X_GetReadTally");
    if (g->info && g->frame && g->init && g->next_time && g->uninit) return 1;
    fprintf(stderr, "%s lacks a call of the media library\n", path);
    return 0;
}

#endif
