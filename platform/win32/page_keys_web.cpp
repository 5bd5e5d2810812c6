// Keys the page hands to the show. The browser keeps Esc for leaving full
// screen (always in Firefox, in Chromium unless the keyboard is locked), so
// the page reports that Esc as a key of the show's window, which then asks
// its question as it does on the desktop.
#include <SDL.h>
#include <emscripten.h>

#include "win32/window_registry.h"

extern "C" EMSCRIPTEN_KEEPALIVE int show_press_escape() {
    platform::WindowRecord* record = platform::NewestLiveWindow();
    if (!record || !SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = record->sdlWindowId;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    event.key.keysym.sym = SDLK_ESCAPE;
    if (SDL_PushEvent(&event) < 0) return 0;
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    return 1;
}
