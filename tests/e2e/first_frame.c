/* Preloaded into the show by end-to-end tests: at the first SDL_GL_SwapWindow
 * it writes what the window's back buffer holds, RGB, top row first, as
 * "WIDTH HEIGHT\n" and the bytes, to the file named by E2E_FIRST_FRAME_FILE,
 * then swaps. The GL state it touches is put back; the show is not changed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Only pointers to the window are passed on, so an opaque type and the few GL types and constants
   used below suffice without SDL or GL headers. */
typedef struct SDL_Window SDL_Window;
typedef unsigned int GLenum;
typedef int GLint;

#define GL_BACK 0x0405
#define GL_READ_BUFFER 0x0C02
#define GL_PACK_ALIGNMENT 0x0D05
#define GL_PACK_ROW_LENGTH 0x0D02
#define GL_RGB 0x1907
#define GL_UNSIGNED_BYTE 0x1401
#define GL_READ_FRAMEBUFFER 0x8CA8
#define GL_READ_FRAMEBUFFER_BINDING 0x8CAA
#define GL_PIXEL_PACK_BUFFER 0x88EB
#define GL_PIXEL_PACK_BUFFER_BINDING 0x88ED

/* Both lookups happen at run time in the running process, so the library needs no link to SDL;
   without SDL loaded the answer is NULL. */
static void* Gl(const char* name) {
    void* (*get)(const char*) = NULL;
    *(void**)(&get) = dlsym(RTLD_DEFAULT, "SDL_GL_GetProcAddress");
    return get ? get(name) : NULL;
}

static void WriteFrame(SDL_Window* window, const char* path) {
    void (*getSize)(SDL_Window*, int*, int*) = NULL;
    void (*getIntegerv)(GLenum, GLint*) = NULL;
    void (*bindFramebuffer)(GLenum, unsigned) = NULL;
    void (*bindBuffer)(GLenum, unsigned) = NULL;
    void (*readBuffer)(GLenum) = NULL;
    void (*pixelStorei)(GLenum, GLint) = NULL;
    void (*readPixels)(GLint, GLint, GLint, GLint, GLenum, GLenum, void*) = NULL;
    *(void**)(&getSize) = dlsym(RTLD_DEFAULT, "SDL_GL_GetDrawableSize");
    *(void**)(&getIntegerv) = Gl("glGetIntegerv");
    *(void**)(&bindFramebuffer) = Gl("glBindFramebuffer");
    *(void**)(&bindBuffer) = Gl("glBindBuffer");
    *(void**)(&readBuffer) = Gl("glReadBuffer");
    *(void**)(&pixelStorei) = Gl("glPixelStorei");
    *(void**)(&readPixels) = Gl("glReadPixels");
    /* Nothing in GL has been changed yet, so this return and the next one have nothing to restore. */
    if (!getSize || !getIntegerv || !bindFramebuffer || !bindBuffer || !readBuffer || !pixelStorei || !readPixels)
        return;
    int width = 0, height = 0;
    getSize(window, &width, &height);
    if (width <= 0 || height <= 0) return;
    GLint framebuffer = 0, buffer = 0, alignment = 4, rowLength = 0, pack = 0;
    getIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    getIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &pack);
    getIntegerv(GL_PACK_ALIGNMENT, &alignment);
    getIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    /* Framebuffer 0 is the window's own. The read buffer belongs to the bound framebuffer, so it
       is queried only after this bind. */
    bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    getIntegerv(GL_READ_BUFFER, &buffer);
    /* With a pack buffer bound, glReadPixels would take the pointer as an offset into that buffer
       instead of writing to memory. */
    bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    readBuffer(GL_BACK);
    /* Rows must be packed tightly to fit the allocation: at width 5 a row is 15 bytes, but an
       alignment of 4 would pad it to 16. */
    pixelStorei(GL_PACK_ALIGNMENT, 1);
    pixelStorei(GL_PACK_ROW_LENGTH, 0);
    size_t row = (size_t)width * 3;
    unsigned char* pixels = malloc(row * (size_t)height);
    if (pixels) readPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    /* This must come before the old framebuffer is bound again, or the saved value would be set on
       that one instead of framebuffer 0. */
    readBuffer((GLenum)buffer);
    bindFramebuffer(GL_READ_FRAMEBUFFER, (unsigned)framebuffer);
    bindBuffer(GL_PIXEL_PACK_BUFFER, (unsigned)pack);
    pixelStorei(GL_PACK_ALIGNMENT, alignment);
    pixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    if (!pixels) return;
    /* Written under another name and renamed: a reader never sees half a frame. */
    char partial[4096];
    snprintf(partial, sizeof partial, "%s.partial", path);
    FILE* out = fopen(partial, "wb");
    if (out) {
        fprintf(out, "%d %d\n", width, height);
        /* GL returns the bottom row first, so rows go out from last to first: with height 3, rows
           2, 1, 0. */
        for (int y = height - 1; y >= 0; --y) fwrite(pixels + (size_t)y * row, 1, row, out);
        if (fclose(out) == 0) rename(partial, path);
    }
    free(pixels);
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*next)(SDL_Window*) = NULL;
    static int done = 0;
    /* RTLD_NEXT skips this library and finds SDL's function; RTLD_DEFAULT could find this one and
       recurse without end. */
    if (!next) *(void**)(&next) = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    const char* path = getenv("E2E_FIRST_FRAME_FILE");
    if (!done && path) {
        /* Set before the attempt, so a frame that could not be written is not tried again at a
           later swap. */
        done = 1;
        WriteFrame(window, path);
    }
    /* The capture has to precede this call, since the back buffer's contents are undefined after a
       swap. */
    if (next) next(window);
}
