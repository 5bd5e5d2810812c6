// A window that covers the display, or a normal one. Internal to this folder.
#pragma once

#include "win32/window_registry.h"

namespace platform {

// Places an SDL window over its display and, where a window manager answers,
// asks for fullscreen. False when the display's bounds cannot be read.
bool CoverDisplay(SDL_Window* window);

// Alt+Enter and F11: a covering window becomes a normal one (the size it had
// before it covered, else 800 x 600 fitted into the display), a normal one covers.
void SwitchCovering(WindowRecord* record);

// 800 x 600, or the largest 4:3 size inside a display smaller than that.
void FittedWindowSize(int displayWidth, int displayHeight, int* width, int* height);

}  // namespace platform
