// Whether anything answers a window's fullscreen request. Internal to this folder.
#pragma once

#include <SDL.h>

typedef struct _XDisplay Display;

namespace platform {

// SDL's fullscreen request on X11 is an EWMH message that only a window
// manager acts on, and SDL waits 100 ms for one that is not there. False
// for an X11 window whose root names no EWMH window manager
// (_NET_SUPPORTING_WM_CHECK); true elsewhere (Wayland, offscreen), where
// the request is answered by SDL's driver or the compositor.
bool FullscreenIsAnswered(SDL_Window* window);

// Whether the X server's root window names an EWMH window manager.
bool RootNamesWindowManager(Display* display);

}  // namespace platform
