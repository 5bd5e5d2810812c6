// How the show's popup is shown: covering the display (the default) or, when
// the program's options ask for it, as a normal window of a given size.
#pragma once

namespace platform {

struct NormalWindowSize {
    int width = 0;  // 0 x 0: popups are made as asked
    int height = 0;
};

// From now on a popup becomes a normal, resizable window of this size and a
// display mode change leaves the display alone. A zero size goes back.
void UseNormalWindows(NormalWindowSize size);
NormalWindowSize NormalWindowRequest();

// The program's own icon, rows of R, G, B, A bytes, as a Windows program has
// one in its executable; the pixels are not copied and must stay.
struct AppIcon {
    int width = 0;
    int height = 0;
    const unsigned char* rgba = nullptr;
};

// The program's name for the desktop (X11 class, Wayland app id), matching
// its desktop entry, and the icon every window carries. Set before the first
// window; without it the X11 class is the first window class's name.
void UseAppIdentity(const char* appId, const AppIcon& icon);
const char* AppId();         // null when not set
const AppIcon& AppIconOf();  // 0 x 0 when not set

}  // namespace platform
