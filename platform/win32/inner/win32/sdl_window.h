// Bridge from a Win32 window handle to the SDL window behind it, for the
// Direct3D layer (GL context, drawable size). Not for the show's code.
#pragma once

#include "win32/windows.h"

struct SDL_Window;

namespace platform {

// The SDL window of a live HWND made by CreateWindowExW, or nullptr.
SDL_Window* SdlWindowFromHwnd(HWND window);

}  // namespace platform
