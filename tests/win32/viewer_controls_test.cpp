// The viewer's keys and pointer over a real (offscreen) SDL window: what the
// show's window procedure no longer sees, what the pause holds, and where
// the window goes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "win32/platform_clock.h"
#include "win32/pointer_hider.h"
#include "win32/sdl_window.h"
#include "win32/viewer_controls.h"
#include "win32/window_cover.h"
#include "win32/windows.h"
#include "win32_test_support.h"

namespace {

// One call of the playback listener. `counter` is read inside the call, so the difference between
// two entries is how far the show's clock moved between the two changes.
struct Heard {
    bool paused;
    bool muted;
    int64_t counter;  // QueryPerformanceCounter when told
};
// A static log, because the listener is a plain function with no argument that could lead back to
// the fixture. It outlives each test, so SetUp has to clear it.
std::vector<Heard>& HeardLog() {
    static std::vector<Heard> heard;
    return heard;
}
void Listen(bool paused, bool muted) {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    HeardLog().push_back({paused, muted, count.QuadPart});
}

class ViewerControlsTest : public ::testing::Test {
protected:
    // The display is switched before the window is made, so that the window is created on the
    // 800x600 screen. The queue and both logs are emptied last: whatever creating the window and
    // turning the controls on gave rise to must not count in a test.
    void SetUp() override {
        className = win32test::RegisterLoggingClass();
        ASSERT_EQ(win32test::UseFullScreen800x600(), DISP_CHANGE_SUCCESSFUL);
        window = CreateWindowExW(WS_EX_APPWINDOW, className.c_str(), L"Window Title", WS_POPUP | WS_VISIBLE, 0, 0, 800,
                                 600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        platform::UseMonotonicClock();
        platform::SetPlaybackListener(Listen);
        platform::UseViewerControls(true);
        win32test::DrainQueue();
        win32test::MessageLog().clear();
        HeardLog().clear();
    }
    // Controls, mute and listener belong to the platform layer, not to the fixture, so they would
    // carry over into the next test if left set. The window goes before its class, since Win32
    // refuses to unregister a class that still has windows.
    void TearDown() override {
        platform::UseViewerControls(false);
        platform::SetViewerMuted(false);
        platform::SetPlaybackListener(nullptr);
        DestroyWindow(window);
        ChangeDisplaySettingsW(nullptr, 0);
        UnregisterClassW(className.c_str(), nullptr);
        win32test::DrainQueue();
    }
    // Only queues the event; the tests see its effect once they read the queue through
    // PeekMessageW, TakeQueue or DrainQueue. A failed ASSERT in here leaves this helper alone, and
    // the calling test runs on.
    void Key(SDL_Keycode key, bool down = true, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(platform::SdlWindowFromHwnd(window));
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void Press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        Key(key, true, mod);
        Key(key, false, mod);
    }
    SDL_Window* Sdl() { return platform::SdlWindowFromHwnd(window); }

    std::wstring className;
    HWND window = nullptr;
};

TEST_F(ViewerControlsTest, TheViewersKeysNeverReachTheShow) {
    struct Case {
        const char* name;
        SDL_Keycode key;
        Uint16 mod;
        bool reachesShow;
    } cases[] = {
        {"M", SDLK_m, KMOD_NONE, false},
        {"F11", SDLK_F11, KMOD_NONE, false},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, false},
        {"Enter", SDLK_RETURN, KMOD_NONE, true},
        {"Ctrl+M", SDLK_m, KMOD_LCTRL, true},
        {"Esc", SDLK_ESCAPE, KMOD_NONE, true},
        {"A", SDLK_a, KMOD_NONE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.key, c.mod);
        const std::vector<MSG> taken = win32test::TakeQueue();
        // A key that gets through makes two messages, the down and the up. No WM_CHAR joins them,
        // as TakeQueue never calls TranslateMessage.
        EXPECT_EQ(taken.size(), c.reachesShow ? 2u : 0u);
    }
    // The same fixture with the controls off again, to show that the keys are held back by the
    // switch and not by the window itself.
    platform::UseViewerControls(false);
    Press(SDLK_SPACE);
    EXPECT_EQ(win32test::TakeQueue().size(), 2u) << "off, Space is the show's key as any other";
}

TEST_F(ViewerControlsTest, SpacePausesTheCounterAndTheFramesAndGoesOnWhereItStood) {
    Press(SDLK_SPACE);
    // Has to be queued before the first PeekMessageW: that call takes in the pause, and with
    // nothing behind it it would go on waiting.
    Key(SDLK_ESCAPE);
    // Paused, an empty queue is waited on: the first message comes, no frame.
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_ESCAPE)) << "Esc still asks while paused";
    EXPECT_TRUE(platform::ViewerPaused());
    SDL_Delay(60);
    // Were the repeat taken as a press, it would resume and the Press after it would pause again,
    // giving a third entry in the log.
    Key(SDLK_SPACE, true, KMOD_NONE, 1);  // a held Space repeats: no second press
    Press(SDLK_SPACE);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "let go, the queue is empty: a frame may come";
    EXPECT_FALSE(platform::ViewerPaused());
    ASSERT_EQ(HeardLog().size(), 2u);
    EXPECT_TRUE(HeardLog()[0].paused);
    EXPECT_FALSE(HeardLog()[1].paused);
    EXPECT_FALSE(HeardLog()[1].muted);
    // The first count was taken as the pause began and the second as it ended, with the SDL_Delay
    // between them; a counter that ran on would show that whole delay.
    EXPECT_LT(HeardLog()[1].counter - HeardLog()[0].counter, 30000000) << "the 60 ms paused are not counted";
}

// The listener is told both states at each change, so one entry shows the new mute state and also
// that the pause was left alone.
TEST_F(ViewerControlsTest, MMutesAndUnmutesWithoutPausing) {
    Press(SDLK_m);
    win32test::DrainQueue();
    Press(SDLK_m);
    win32test::DrainQueue();
    ASSERT_EQ(HeardLog().size(), 2u);
    EXPECT_TRUE(HeardLog()[0].muted);
    EXPECT_FALSE(HeardLog()[0].paused);
    EXPECT_FALSE(HeardLog()[1].muted);
}

TEST_F(ViewerControlsTest, F11AndAltEnterSwitchBetweenCoveringAndAFittedWindow) {
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    auto size = [this] {
        int w = 0, h = 0;
        SDL_GetWindowSize(Sdl(), &w, &h);
        return std::pair<int, int>(w, h);
    };
    // The window starts out covering the display, so in the loop below the even switches lead to
    // the fitted window and the odd ones back. Either Alt, the keypad's Enter and F11 all work the
    // same toggle.
    EXPECT_EQ(size(), std::make_pair(display.w, display.h));
    int fittedWidth = 0, fittedHeight = 0;
    platform::FittedWindowSize(display.w, display.h, &fittedWidth, &fittedHeight);
    const struct {
        SDL_Keycode key;
        Uint16 mod;
    } switches[] = {{SDLK_F11, KMOD_NONE}, {SDLK_RETURN, KMOD_RALT}, {SDLK_KP_ENTER, KMOD_LALT}, {SDLK_F11, KMOD_NONE}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Press(switches[i].key, switches[i].mod);
        win32test::DrainQueue();
        // (Borders, which the offscreen driver has none of, are the X11 run's.)
        if (i % 2 == 0)
            EXPECT_EQ(size(), std::make_pair(fittedWidth, fittedHeight));
        else
            EXPECT_EQ(size(), std::make_pair(display.w, display.h));
    }
}

// 1024x500 is bound by its height: 500 * 4 / 3 is 666.7, cut to 666. 640x1024 is bound by its
// width: 640 * 3 / 4 is 480. On 1x1 the height would round down to 0, yet a side never falls below
// 1 there.
TEST(FittedWindowSize, EightHundredBySixHundredOrTheLargest4To3Inside) {
    const struct {
        int displayWidth, displayHeight, width, height;
    } cases[] = {
        {1920, 1080, 800, 600}, {800, 600, 800, 600}, {1024, 500, 666, 500}, {640, 1024, 640, 480}, {1, 1, 1, 1}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        platform::FittedWindowSize(c.displayWidth, c.displayHeight, &w, &h);
        EXPECT_EQ(w, c.width) << c.displayWidth << "x" << c.displayHeight;
        EXPECT_EQ(h, c.height) << c.displayWidth << "x" << c.displayHeight;
    }
}

// Times are in nanoseconds. A move at 10 s shows the pointer up to, but not including, 12 s, hence
// the checks at 12 s less one and at 12 s. Uncovered, it shows at 30 s too, long after the last
// move.
TEST(PointerHider, OverTheCoveredDisplayThePointerShowsOnlyForAWhileAfterItMoved) {
    constexpr int64_t s = 1000000000;
    platform::PointerHider pointer;
    EXPECT_FALSE(pointer.Shows(0, true)) << "hidden from the start";
    EXPECT_TRUE(pointer.Shows(0, false)) << "a window keeps it";
    pointer.Moved(10 * s);
    EXPECT_TRUE(pointer.Shows(10 * s, true));
    EXPECT_TRUE(pointer.Shows(12 * s - 1, true));
    EXPECT_FALSE(pointer.Shows(12 * s, true)) << "2 s still";
    EXPECT_TRUE(pointer.Shows(30 * s, false));
    pointer.Moved(31 * s);
    EXPECT_TRUE(pointer.Shows(32 * s, true));
}

}  // namespace
