#include "win32/sdl_video.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "win32/wayland_seat.h"

namespace platform {
namespace {

constexpr const char* kNoDisplay = "No display found (DISPLAY and WAYLAND_DISPLAY are unset).";
constexpr const char* kRecordWithoutDisplay = "To record the show without a display: show-capture --output show.mp4";

// Set when video could not start: no box is tried after that, since none
// could be answered (a compositor without a seat would show one that waits forever).
bool videoUnavailable = false;

bool Unavailable() {
    videoUnavailable = true;
    return false;
}

}  // namespace

bool VideoUnavailable() { return videoUnavailable; }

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
    // SDL reads the X11 class and the Wayland app id once, when video starts.
    setenv("SDL_VIDEO_X11_WMCLASS", x11Class.c_str(), 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", x11Class.c_str(), 1);
    // Ctrl+C and kill must end the process as they would on Windows, not
    // turn into an SDL_QUIT that the show never looks at.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A message box takes the focus; the fullscreen window must stay behind it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const bool asked = VideoDriverAsked();
    // Nothing to connect to: say so before SDL's drivers each try and complain.
    if (NoDisplayNamed() && !asked) {
        std::fprintf(stderr, "%s %s\n", kNoDisplay, kRecordWithoutDisplay);
        return Unavailable();
    }
    // Only an X display named: SDL would go on from it to Wayland and to its
    // offscreen driver, and the reason would be lost.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool onlyX11 = !asked && x11 && *x11 && !(wayland && *wayland);
    if (onlyX11) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (WaylandHasNoSeat()) {
        std::fprintf(stderr, "The Wayland compositor offers no input seat (keyboard), which the show needs. %s\n",
                     kRecordWithoutDisplay);
        return Unavailable();
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (onlyX11)
            std::fprintf(stderr, "The display DISPLAY=%s could not be opened. %s\n", x11, kRecordWithoutDisplay);
        else
            std::fprintf(stderr, "The display could not be opened (%s). %s\n", SDL_GetError(), kRecordWithoutDisplay);
        return Unavailable();
    }
    // Without a display SDL falls back to its offscreen driver, and the show
    // would run unseen. Only a caller that asks for it (tests, capture) gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool headless = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (headless && !asked) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::fprintf(stderr, "%s %s\n", NoDisplayNamed() ? kNoDisplay : "No display could be opened.",
                     kRecordWithoutDisplay);
        return Unavailable();
    }
    videoUnavailable = false;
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
