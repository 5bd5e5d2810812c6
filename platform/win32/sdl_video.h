// SDL video start-up for the windows of this layer. Internal to this folder.
#pragma once

#include <string>

namespace platform {

// Starts SDL video once, with `x11Class` as the X11 class of every window
// it will make. False (with SDL's reason on stderr) when there is no video.
bool EnsureSdlVideo(const std::string& x11Class);

// True once EnsureSdlVideo has failed: there is no display to show a box on.
bool VideoUnavailable();

// True when neither DISPLAY nor WAYLAND_DISPLAY names a display.
bool NoDisplayNamed();
// True when SDL_VIDEODRIVER picks a driver (tests and tools ask for offscreen).
bool VideoDriverAsked();

// Asks for the GL 3.3 core, RGBA8, double-buffered surface without depth that
// the Direct3D layer renders to (it keeps its own depth buffer).
void SetWindowGlAttributes();

}  // namespace platform
