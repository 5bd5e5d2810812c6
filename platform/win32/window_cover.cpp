/*
 * Moves an SDL window between covering its display and standing as a normal framed one.
 * SwitchCovering stores the window's place and size in its WindowRecord before CoverDisplay
 * changes them, and reads them back on the next switch. FittedWindowSize supplies a size when none
 * was stored.
 */
#include "win32/window_cover.h"

#include <SDL.h>

#include <algorithm>

#include "win32/window_manager.h"

namespace platform {

void FittedWindowSize(int displayWidth, int displayHeight, int* width, int* height) {
    // 4:3 kept; cross products keep exact fits exact.
    int w = std::min(800, displayWidth), h = std::min(600, displayHeight);
    // Example: 640 x 400 gives 1920 > 1600, so height limits and w becomes 533; 600 x 600 gives
    // 1800 < 2400, so h becomes 450.
    if (w * 3 > h * 4)
        w = h * 4 / 3;
    else
        h = w * 3 / 4;
    *width = std::max(w, 1);
    *height = std::max(h, 1);
}

bool CoverDisplay(SDL_Window* window) {
    // SDL reports failure as a negative index; the first display is used then.
    const int index = std::max(SDL_GetWindowDisplayIndex(window), 0);
    SDL_Rect display;
    if (SDL_GetDisplayBounds(index, &display) != 0) return false;
    // At the display's own place and size the window covers it where no
    // window manager runs; the fullscreen request is for one that does.
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    if (FullscreenIsAnswered(window)) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return true;
}

void SwitchCovering(WindowRecord* record) {
    SDL_Window* window = record->sdlWindow;
    if (!record->covering) {
        SDL_GetWindowPosition(window, &record->windowedX, &record->windowedY);
        SDL_GetWindowSize(window, &record->windowedWidth, &record->windowedHeight);
        // If the bounds cannot be read the flag stays false, so the next switch tries to cover
        // again.
        if (CoverDisplay(window)) record->covering = true;
        return;
    }
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window, 0);
    int width = record->windowedWidth, height = record->windowedHeight;
    int x = record->windowedX, y = record->windowedY;
    // No stored size means the window has only ever covered. A fitted one is centred instead: on
    // 1920 x 1080, 800 x 600 lands at 560, 240.
    if (width <= 0 || height <= 0) {
        const int index = std::max(SDL_GetWindowDisplayIndex(window), 0);
        SDL_Rect display{0, 0, 800, 600};
        SDL_GetDisplayBounds(index, &display);
        FittedWindowSize(display.w, display.h, &width, &height);
        x = display.x + (display.w - width) / 2;
        y = display.y + (display.h - height) / 2;
    }
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowResizable(window, SDL_TRUE);
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, x, y);
    record->covering = false;
}

}  // namespace platform
