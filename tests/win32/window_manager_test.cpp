// The fullscreen request only where a window manager answers it. The X11
// cases need an X server without a manager of its own: the e2e test
// test_window_manager.sh runs them under Xvfb (SDL_VIDEODRIVER=x11).
#include <SDL.h>
#include <gtest/gtest.h>

#include "win32/sdl_window.h"
#include "win32/windows.h"
#include "win32_test_support.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

class WindowManagerCheck : public ::testing::Test {
protected:
    void SetUp() override {
        className = win32test::RegisterLoggingClass();
        ASSERT_EQ(win32test::UseFullScreen800x600(), DISP_CHANGE_SUCCESSFUL);
    }
    void TearDown() override {
        for (HWND w : made) DestroyWindow(w);
        ChangeDisplaySettingsW(nullptr, 0);
        UnregisterClassW(className.c_str(), nullptr);
        win32test::DrainQueue();
    }
    HWND MakePopup(DWORD visible) {
        HWND w = CreateWindowExW(0, className.c_str(), L"Window Title", WS_POPUP | visible, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 800, 600, nullptr, nullptr, nullptr, nullptr);
        if (w) made.push_back(w);
        return w;
    }

    std::wstring className;
    std::vector<HWND> made;
};

// Returns null when SDL runs on another video driver. The connection belongs to SDL, so callers
// must not close it.
Display* X11Display(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL compares this version with its own and fails the call if it is not filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

TEST_F(WindowManagerCheck, PopupAsksForFullscreenOnlyWhereTheRootNamesAManager) {
    // This popup serves only to reach SDL's X connection; the cases below make their own.
    HWND first = MakePopup(0);
    ASSERT_NE(first, nullptr);
    Display* display = X11Display(platform::SdlWindowFromHwnd(first));
    if (!display) GTEST_SKIP() << "needs SDL on an X server (e2e test_window_manager.sh)";
    const Window root = DefaultRootWindow(display);
    // False creates the atom if the server does not know the name yet.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = root;  // any window id: only the root's property is read

    struct Case {
        const char* name;
        Atom type;  // None: no property
        DWORD visible;
        bool fullscreen;
    } cases[] = {
        {"no manager, hidden popup", None, 0, false},
        {"no manager, visible popup", None, WS_VISIBLE, false},
        {"a manager, hidden popup", XA_WINDOW, 0, true},
        {"a manager, visible popup", XA_WINDOW, WS_VISIBLE, true},
        {"a property of the wrong type", XA_CARDINAL, WS_VISIBLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets or removes the property itself, so it does not depend on the row before.
        if (c.type == None) {
            XDeleteProperty(display, root, check);
        } else {
            // For format 32 Xlib reads items of type long, whatever their size in memory; a Window
            // has that size, so its address can be passed directly.
            XChangeProperty(display, root, check, c.type, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&manager), 1);
        }
        // Xlib buffers requests. Waiting for the server here makes sure the property is in place
        // before the popup is created.
        XSync(display, False);
        HWND popup = MakePopup(c.visible);
        ASSERT_NE(popup, nullptr);
        SDL_Window* sdl = platform::SdlWindowFromHwnd(popup);
        const Uint32 flags = SDL_GetWindowFlags(sdl);
        // The desktop flag is a mask of several bits that includes plain SDL_WINDOW_FULLSCREEN, so
        // the whole mask is compared.
        EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP, c.fullscreen);
        EXPECT_EQ((flags & SDL_WINDOW_SHOWN) != 0, c.visible != 0);
        SDL_Rect bounds;
        ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
        int x = -1, y = -1, w = 0, h = 0;
        SDL_GetWindowPosition(sdl, &x, &y);
        SDL_GetWindowSize(sdl, &w, &h);
        // These hold in every row: without a manager the popup still fills the display, though
        // 800x600 was asked for.
        EXPECT_EQ(x, bounds.x);
        EXPECT_EQ(y, bounds.y);
        EXPECT_EQ(w, bounds.w) << "covers the display by itself";
        EXPECT_EQ(h, bounds.h);
        // Hidden again: SDL's wait for the fake manager is not under test.
        ShowWindow(popup, SW_HIDE);
    }
    // Leaves the root window as a server without a manager has it.
    XDeleteProperty(display, root, check);
    XSync(display, False);
}

}  // namespace
