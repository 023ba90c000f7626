// SPDX-License-Identifier: MIT
// Loaded into a game with LD_PRELOAD by bench/peer.sh: after each present (SDL_RenderPresent,
// SDL_GL_SwapWindow or the older SDL_GL_SwapBuffers, whichever the game calls) it appends the wall clock and the presenting
// thread's CPU clock, both in nanoseconds, to the file that PRESENT_STAMPS names.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long long nanoseconds(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void stamp(void) {
    static FILE* out;
    if (!out) {
        const char* path = getenv("PRESENT_STAMPS");
        if (!path || !(out = fopen(path, "w"))) return;
    }
    const long long wall = nanoseconds(CLOCK_REALTIME), cpu = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    fprintf(out, "%lld %lld\n", wall, cpu);
    // Every line out at once: a game may end without running the C library's exit handlers.
    fflush(out);
}

typedef void present_fn(void*);
typedef void swap_fn(void);

static void present(const char* name, void* target) {
    present_fn* real = (present_fn*)dlsym(RTLD_NEXT, name);
    if (real) real(target);
    stamp();
}

void SDL_RenderPresent(void* renderer) { present("SDL_RenderPresent", renderer); }
void SDL_GL_SwapWindow(void* window) { present("SDL_GL_SwapWindow", window); }

void SDL_GL_SwapBuffers(void) {
    swap_fn* real = (swap_fn*)dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    if (real) real();
    stamp();
}
