#include "win32/sdl_video.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

bool EnsureSdlVideo(const std::string& x11Class) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // SDL reads the X11 class once, when video starts.
    setenv("SDL_VIDEO_X11_WMCLASS", x11Class.c_str(), 1);
    // Ctrl+C and kill must end the process as they would on Windows, not
    // turn into an SDL_QUIT that the show never looks at.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A message box takes the focus; the fullscreen window must stay behind it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "CreateWindowExW: no video: %s\n", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to its offscreen driver, and the show
    // would run unseen. Only a caller that asks for it (tests, capture) gets it.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (headless && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::fprintf(stderr, "CreateWindowExW: no display (SDL_VIDEODRIVER=offscreen renders without one)\n");
        return false;
    }
    return true;
}

void SetWindowGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace platform
