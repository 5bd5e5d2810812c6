#include "win32/message_box_focus.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <set>

#include "win32/window_manager.h"

namespace platform {
namespace {

// The box may go between two requests (the user answers while it is being
// looked for): the window it named is then gone, which is no fault.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }
XErrorHandler previousHandler = nullptr;

std::set<Window> TopLevels(Display* display) {
    std::set<Window> windows;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        windows.insert(children, children + count);
        if (children) XFree(children);
    }
    return windows;
}

// SDL titles its box in UTF-8 (_NET_WM_NAME) and in the locale's encoding
// (WM_NAME), which need not be Latin-1.
bool Titled(Display* display, Window window, const char* property, const std::string& caption) {
    const Atom name = XInternAtom(display, property, True);
    if (name == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, window, name, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                                         &after, &data) == Success;
    const bool same = read && data && format == 8 && std::string(reinterpret_cast<const char*>(data), count) == caption;
    if (data) XFree(data);
    return same;
}

bool IsTheBox(Display* display, Window window, const std::string& caption) {
    if (!Titled(display, window, "_NET_WM_NAME", caption) && !Titled(display, window, "WM_NAME", caption)) return false;
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace

BoxTakesFocus::BoxTakesFocus(const std::string& caption) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    if (RootNamesWindowManager(display)) {
        XCloseDisplay(display);
        return;
    }
    display_ = display;
    previousHandler = XSetErrorHandler(IgnoreErrors);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    previousFocus_ = focus;
    // Known before SDL is asked for the box, so that the box is never among them.
    watcher_ = std::thread(&BoxTakesFocus::Watch, this, caption, TopLevels(display));
}

BoxTakesFocus::~BoxTakesFocus() {
    if (!display_) return;
    done_ = true;
    watcher_.join();
    auto* display = static_cast<Display*>(display_);
    // The box is gone and the focus with it (to the pointer's window): back
    // to the window that had it, unless someone else took it meanwhile.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    const bool left = focus == None || focus == PointerRoot || focus == DefaultRootWindow(display);
    if (left && previousFocus_ != None && previousFocus_ != PointerRoot && previousFocus_ != DefaultRootWindow(display))
        XSetInputFocus(display, previousFocus_, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    XSetErrorHandler(previousHandler);
}

void BoxTakesFocus::Watch(std::string caption, std::set<unsigned long> before) {
    auto* display = static_cast<Display*>(display_);
    while (!done_) {
        for (Window window : TopLevels(display)) {
            if (before.count(window) || !IsTheBox(display, window, caption)) continue;
            XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
            XSync(display, False);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace platform
