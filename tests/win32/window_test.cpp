/*
 * Follows windows from creation to destruction and checks both sides: what the Win32 calls return
 * and what the SDL window behind the handle looks like. The display mode is shared state that
 * changes the popups made after it, and the message log is shared between tests, so the fixture
 * clears the log before each test and resets the mode afterwards. SdlWindowFromHwnd is the bridge
 * between the two sides and gives null once a handle is dead.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "win32/message_queue.h"
#include "win32/sdl_window.h"
#include "win32/windows.h"
#include "win32_test_support.h"

namespace {

using win32test::MessageLog;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        className = win32test::RegisterLoggingClass();
        MessageLog().clear();
    }
    void TearDown() override {
        // Handles that a test has already destroyed are harmless here: DestroyWindow just returns
        // FALSE for them.
        for (HWND w : made) DestroyWindow(w);
        ChangeDisplaySettingsW(nullptr, 0);
        UnregisterClassW(className.c_str(), nullptr);
        win32test::DrainQueue();
    }
    // Remembers the window for the teardown. A failed creation returns null and is not remembered,
    // so callers check the result.
    HWND Make(DWORD style, int x, int y, int width, int height, LPCWSTR title = L"Window Title") {
        HWND w = CreateWindowExW(WS_EX_APPWINDOW, className.c_str(), title, style, x, y, width, height, nullptr,
                                 nullptr, nullptr, nullptr);
        if (w) made.push_back(w);
        return w;
    }
    static DEVMODEW Mode(DWORD width, DWORD height) {
        DEVMODEW mode{};
        mode.dmSize = sizeof(mode);
        mode.dmPelsWidth = width;
        mode.dmPelsHeight = height;
        mode.dmBitsPerPel = 32;
        // A size counts only if its field bit is set here; ModeWithoutASizeIsRefused clears these
        // bits to show it.
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        return mode;
    }

    std::wstring className;
    std::vector<HWND> made;
};

TEST_F(WindowTest, PopupIsABorderlessHiddenGlWindowOfItsSize) {
    // The title holds U+00EA, which must reach SDL as the UTF-8 bytes C3 AA.
    HWND window = Make(WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, 800, 600, L"Fen\u00eatre");
    ASSERT_NE(window, nullptr);
    SDL_Window* sdl = platform::SdlWindowFromHwnd(window);
    ASSERT_NE(sdl, nullptr);
    const Uint32 flags = SDL_GetWindowFlags(sdl);
    EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN) << "WS_POPUP without WS_VISIBLE starts hidden";
    EXPECT_FALSE(flags & SDL_WINDOW_FULLSCREEN_DESKTOP) << "no display mode was asked for";
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Fen\xc3\xaatre");
    // The position starts at -1 so that the expected 0 cannot come from a call that wrote nothing.
    int w = 0, h = 0, x = -1, y = -1;
    SDL_GetWindowSize(sdl, &w, &h);
    SDL_GetWindowPosition(sdl, &x, &y);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(x, 0) << "a default-placed popup sits at the top-left corner";
    EXPECT_EQ(y, 0);
}

TEST_F(WindowTest, ShowWindowReportsThePreviousVisibility) {
    HWND window = Make(WS_POPUP, 0, 0, 64, 64);
    ASSERT_NE(window, nullptr);
    // The result is the visibility before the call, not success: FALSE for the first show, then
    // TRUE for the hide that follows it.
    EXPECT_FALSE(ShowWindow(window, SW_SHOWDEFAULT));
    EXPECT_TRUE(SDL_GetWindowFlags(platform::SdlWindowFromHwnd(window)) & SDL_WINDOW_SHOWN);
    EXPECT_TRUE(ShowWindow(window, SW_HIDE));
    EXPECT_TRUE(SDL_GetWindowFlags(platform::SdlWindowFromHwnd(window)) & SDL_WINDOW_HIDDEN);
    EXPECT_TRUE(UpdateWindow(window));
}

TEST_F(WindowTest, DisplayModeMakesTheNextPopupCoverTheDisplay) {
    DEVMODEW mode = Mode(800, 600);
    ASSERT_EQ(ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    // The size asked for gives way to the display's own, as the checks against `display` show.
    HWND popup = Make(WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, 800, 600);
    // Style 0 has no WS_POPUP, so this window keeps out of fullscreen under the same mode.
    HWND framed = Make(0, CW_USEDEFAULT, CW_USEDEFAULT, 320, 240);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(framed, nullptr);
    SDL_Window* sdl = platform::SdlWindowFromHwnd(popup);
    EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    EXPECT_EQ(w, display.w);
    EXPECT_EQ(h, display.h);
    EXPECT_FALSE(SDL_GetWindowFlags(platform::SdlWindowFromHwnd(framed)) & SDL_WINDOW_FULLSCREEN_DESKTOP)
        << "only popups cover the display";

    // A null mode ends the request; a popup made from now on is an ordinary window again.
    ChangeDisplaySettingsW(nullptr, 0);
    HWND afterReset = Make(WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, 800, 600);
    ASSERT_NE(afterReset, nullptr);
    EXPECT_FALSE(SDL_GetWindowFlags(platform::SdlWindowFromHwnd(afterReset)) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(WindowTest, ModeWithoutASizeIsRefused) {
    // The width and height are filled in, but dmFields does not announce them, so the mode counts
    // as having no size.
    DEVMODEW noFields = Mode(800, 600);
    noFields.dmFields = DM_BITSPERPEL;
    DEVMODEW zeroWidth = Mode(0, 600);
    EXPECT_EQ(ChangeDisplaySettingsW(&noFields, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    EXPECT_EQ(ChangeDisplaySettingsW(&zeroWidth, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    // A refused mode must leave nothing behind that would turn the next popup fullscreen.
    HWND popup = Make(WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, 800, 600);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(SDL_GetWindowFlags(platform::SdlWindowFromHwnd(popup)) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(WindowTest, UnknownClassMakesNoWindow) {
    EXPECT_EQ(CreateWindowExW(0, L"nosuchclass", L"", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // A null class name is treated like an unknown one: no window, no crash.
    EXPECT_EQ(CreateWindowExW(0, nullptr, L"", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr), nullptr);
}

// The procedure hears WM_DESTROY while the window still exists, and nothing after.
TEST_F(WindowTest, DestroyWindowSendsDestroyBeforeReturningThenForgetsTheHandle) {
    HWND window = Make(WS_POPUP, 0, 0, 64, 64);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    // Taken now, because the handle leads nowhere after DestroyWindow while the SDL window is
    // still to be examined.
    SDL_Window* sdl = platform::SdlWindowFromHwnd(window);
    // Waits in the queue while its window is destroyed, so the empty queue checked below shows it
    // was discarded.
    MSG queued{window, WM_KEYDOWN, VK_SPACE, 0, 0, {}};
    platform::PostToQueue(queued);
    const Uint32 sdlId = SDL_GetWindowID(sdl);

    ASSERT_TRUE(DestroyWindow(window));
    // Exactly one entry: the queued key never reached the procedure, and showing the window logged
    // nothing.
    ASSERT_EQ(MessageLog().size(), 1u);
    EXPECT_EQ(MessageLog()[0].message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(MessageLog()[0].window, window);
    EXPECT_EQ(platform::SdlWindowFromHwnd(window), nullptr);
    // The SDL pointer is still valid here, because destroying the handle hides the SDL window and
    // does not free it.
    EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_HIDDEN);
    EXPECT_EQ(SDL_GetWindowFromID(sdlId), sdl) << "the GL surface outlives the handle";
    EXPECT_TRUE(win32test::TakeQueue().empty()) << "messages for a destroyed window are dropped";

    // From here on the handle is dead, and each call must refuse it without reaching the
    // procedure.
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    // Built by hand and dispatched directly, so it tests DispatchMessageW itself and not the
    // dropping done by the queue.
    MSG late{window, WM_KEYDOWN, VK_SPACE, 0, 0, {}};
    EXPECT_EQ(DispatchMessageW(&late), 0);
    EXPECT_EQ(MessageLog().size(), 1u) << "a dead window's procedure is not called";
    EXPECT_EQ(DestroyWindow(nullptr), FALSE);
}

}  // namespace
