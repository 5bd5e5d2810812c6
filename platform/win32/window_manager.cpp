#include "win32/window_manager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

bool FullscreenIsAnswered(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    return RootNamesWindowManager(info.info.x11.display);
}

bool RootNamesWindowManager(Display* display) {
    // Only the root's property is read: the check window it names may be
    // gone with a crashed manager, and reading it would raise BadWindow.
    // A stale property costs the wait, never the covering.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;  // no manager ever ran on this server
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    const bool named = status == Success && type == XA_WINDOW && format == 32 && count == 1;
    if (data) XFree(data);
    return named;
}

}  // namespace platform
