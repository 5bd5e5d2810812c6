// What the page (web/page.js) hands to the show: the Esc that the browser
// kept, and its canvas's size.
//
// The browser keeps Esc for leaving full screen (always in Firefox, in
// Chromium unless the keyboard is locked), so the page reports that Esc as a
// key of the show's window, which then asks its question as on the desktop.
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

// The page sizes the canvas to the window in device pixels; SDL, which takes
// the GL drawable's size from its window's, is told the same size.
extern "C" EMSCRIPTEN_KEEPALIVE int show_canvas_resized(int width, int height) {
    platform::WindowRecord* record = platform::NewestLiveWindow();
    if (!record || width < 1 || height < 1) return 0;
    int w = 0, h = 0;
    SDL_GetWindowSize(record->sdlWindow, &w, &h);
    if (w != width || h != height) SDL_SetWindowSize(record->sdlWindow, width, height);
    return 1;
}
