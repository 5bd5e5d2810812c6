// SDL video in the browser: the window is the page's canvas, always there.
#include "win32/sdl_video.h"

#include <SDL.h>

#include <cstdio>

namespace platform {
namespace {
bool videoUnavailable = false;
}

bool VideoUnavailable() { return videoUnavailable; }
bool NoDisplayNamed() { return false; }
bool VideoDriverAsked() { return false; }

bool EnsureSdlVideo(const std::string&) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Keys that SDL takes are kept from the browser (Tab, Backspace...); the
    // page's own dialogs stop their keys before SDL sees them.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "The page's canvas could not be used: %s\n", SDL_GetError());
        videoUnavailable = true;
        return false;
    }
    return true;
}

void SetWindowGlAttributes() {
    // WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // An opaque canvas: the page never shows through the picture.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace platform
