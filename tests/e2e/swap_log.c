/* Preloaded into the show by end-to-end tests: writes the monotonic time, in
 * nanoseconds, of every SDL_GL_SwapWindow to the file named by
 * E2E_SWAP_LOG_FILE, one line each, then swaps. The show is not changed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;

void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*next)(SDL_Window*) = NULL;
    static int out = -2;
    if (!next) *(void**)(&next) = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (out == -2) {
        const char* path = getenv("E2E_SWAP_LOG_FILE");
        out = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (out >= 0) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        char line[32];
        int length = snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        if (write(out, line, (size_t)length) != length) {
            close(out);
            out = -1;
        }
    }
    if (next) next(window);
}
