#include "win32/sdl_video.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "win32/wayland_seat.h"

namespace platform {
namespace {

constexpr const char* kNoDisplay = "No display found (DISPLAY and WAYLAND_DISPLAY are unset).";
constexpr const char* kRecordWithoutDisplay = "To record the show without a display: show-capture --output show.mp4";

}  // namespace

bool NoDisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x11 && *x11) && !(wayland && *wayland);
}

bool VideoDriverAsked() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked && *asked;
}

bool EnsureSdlVideo(const std::string& x11Class) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // SDL reads the X11 class once, when video starts.
    setenv("SDL_VIDEO_X11_WMCLASS", x11Class.c_str(), 1);
    // Ctrl+C and kill must end the process as they would on Windows, not
    // turn into an SDL_QUIT that the show never looks at.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A message box takes the focus; the fullscreen window must stay behind it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Nothing to connect to: say so before SDL's drivers each try and complain.
    if (NoDisplayNamed() && !VideoDriverAsked()) {
        std::fprintf(stderr, "%s %s\n", kNoDisplay, kRecordWithoutDisplay);
        return false;
    }
    if (WaylandHasNoSeat()) {
        std::fprintf(stderr, "The Wayland compositor offers no input seat (keyboard), which the show needs. %s\n",
                     kRecordWithoutDisplay);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (NoDisplayNamed())
            std::fprintf(stderr, "%s %s\n", kNoDisplay, kRecordWithoutDisplay);
        else
            std::fprintf(stderr, "The display could not be opened: %s. %s\n", SDL_GetError(), kRecordWithoutDisplay);
        return false;
    }
    // Without a display SDL falls back to its offscreen driver, and the show
    // would run unseen. Only a caller that asks for it (tests, capture) gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (headless && !VideoDriverAsked()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::fprintf(stderr, "%s %s\n", NoDisplayNamed() ? kNoDisplay : "No display could be opened.",
                     kRecordWithoutDisplay);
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
