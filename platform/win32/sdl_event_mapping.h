// SDL events as the Win32 messages a window procedure expects.
#pragma once

#include <SDL.h>

#include "win32/windows.h"

namespace platform {

// The Win32 virtual-key code of an SDL key, or 0 for keys the layer does not map.
UINT VirtualKeyFromSdl(SDL_Keycode key);

// Fills `msg` for `window` and returns true when the event means something to
// a Win32 window: keys become WM_KEYDOWN/WM_KEYUP (WM_SYSKEY* with Alt held),
// the desktop's close request becomes WM_CLOSE. Other events give false.
bool MessageFromSdlEvent(const SDL_Event& event, HWND window, MSG* msg);

}  // namespace platform
