/*
 * Drives the Win32-style message queue with two real windows and checks what PeekMessageW takes
 * out of it. Messages get in by direct posting, through PostQuitMessage, or as SDL events that are
 * translated on the way. The tests cover order, filters, peeking without removal and the route
 * from a close request to the window's destruction. The queue and the message log are shared by
 * all tests, so the fixture empties them around each one.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "win32/message_queue.h"
#include "win32/sdl_window.h"
#include "win32/windows.h"
#include "win32_test_support.h"

namespace {

using win32test::MessageLog;

// Two windows of one class let a test show that a message or filter concerns the right one.
class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        className = win32test::RegisterLoggingClass();
        window = CreateWindowExW(0, className.c_str(), L"", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        other = CreateWindowExW(0, className.c_str(), L"", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(other, nullptr);
        // Creating windows may itself produce messages, so queue and log are emptied last, once
        // both windows exist.
        win32test::DrainQueue();
        MessageLog().clear();
    }
    void TearDown() override {
        // The windows go before their class, since Windows does not unregister a class that still
        // has windows.
        DestroyWindow(window);
        DestroyWindow(other);
        UnregisterClassW(className.c_str(), nullptr);
        win32test::DrainQueue();
    }
    // Puts a message straight into the queue with lParam, time and point zeroed, so no window
    // procedure runs.
    static void Post(HWND w, UINT message, WPARAM wParam = 0) { platform::PostToQueue({w, message, wParam, 0, 0, {}}); }

    std::wstring className;
    HWND window = nullptr;
    HWND other = nullptr;
};

TEST_F(MessageQueueTest, TakesOneMessageAtATimeInPostingOrder) {
    Post(window, WM_KEYDOWN, 'A');
    // Posted between two keys to show that WM_QUIT keeps its place in line. Desktop Windows would
    // hold it back until the other posted messages were taken.
    PostQuitMessage(3);
    Post(other, WM_KEYDOWN, 'B');
    const auto taken = win32test::TakeQueue();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].hwnd, window);
    EXPECT_EQ(taken[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(taken[1].message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(taken[1].hwnd, nullptr);
    EXPECT_EQ(taken[1].wParam, 3u) << "the exit code travels in wParam";
    EXPECT_EQ(taken[2].hwnd, other);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "an empty queue returns at once";
    EXPECT_FALSE(PeekMessageW(nullptr, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, FiltersPickTheFirstMatchingMessage) {
    struct Case {
        const char* label;
        bool byWindow;  // filter on `other`
        UINT min, max;
        UINT expected;  // message taken, or WM_NULL for none
    };
    // Each case starts from the queue WM_CLOSE, WM_KEYDOWN, WM_KEYUP for the other window,
    // WM_QUIT. A range of 0 to 0 means no range. The WM_PAINT range matches nothing posted, yet
    // WM_QUIT is still taken, because a quit passes any range.
    const Case cases[] = {
        {"no filter", false, 0, 0, WM_CLOSE},
        {"key range", false, WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN},
        {"range with nothing in it", false, WM_PAINT, WM_PAINT, WM_QUIT},
        {"window", true, 0, 0, WM_KEYUP},
    };
    for (const auto& c : cases) {
        // The previous case took one message and left the rest, which would otherwise be found
        // first.
        win32test::DrainQueue();
        Post(window, WM_CLOSE);
        Post(window, WM_KEYDOWN, 'A');
        Post(other, WM_KEYUP, 'B');
        PostQuitMessage(0);
        MSG msg{};
        const BOOL got = PeekMessageW(&msg, c.byWindow ? other : nullptr, c.min, c.max, PM_REMOVE);
        EXPECT_EQ(got ? msg.message : static_cast<UINT>(WM_NULL), c.expected) << c.label;
    }
}

TEST_F(MessageQueueTest, NoRemoveLeavesTheMessageQueued) {
    Post(window, WM_KEYDOWN, 'A');
    MSG peeked, taken;
    ASSERT_TRUE(PeekMessageW(&peeked, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&taken, nullptr, 0, 0, PM_REMOVE));
    // Equal contents show that the peek returned the message the removal then took; the next call
    // finds the queue empty.
    EXPECT_EQ(peeked.wParam, taken.wParam);
    EXPECT_FALSE(PeekMessageW(&taken, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, SdlEventsArriveAsMessagesForTheirWindow) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(platform::SdlWindowFromHwnd(other));
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(platform::SdlWindowFromHwnd(window));
    SDL_Event stray = key;
    // SDL window ids start at 1, so 0 names no window. Three events go in and two messages must
    // come out.
    stray.key.windowID = 0;  // no window of ours has the focus
    // SDL_PushEvent returns 1 on success and 0 when an event filter drops the event.
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    ASSERT_EQ(SDL_PushEvent(&stray), 1);
    ASSERT_EQ(SDL_PushEvent(&close), 1);

    const auto taken = win32test::TakeQueue();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].hwnd, other);
    EXPECT_EQ(taken[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(taken[0].wParam, static_cast<WPARAM>(VK_ESCAPE));
    EXPECT_EQ(taken[1].hwnd, window);
    EXPECT_EQ(taken[1].message, static_cast<UINT>(WM_CLOSE));
}

TEST_F(MessageQueueTest, CloseRequestTakesTheDefaultPathToQuit) {
    Post(window, WM_CLOSE);
    MSG msg;
    // PeekMessageW only takes the message; nothing reaches the window procedure until
    // DispatchMessageW.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(TranslateMessage(&msg)) << "only key messages translate";
    DispatchMessageW(&msg);
    // The logging procedure hands WM_CLOSE to DefWindowProcW, which destroys.
    ASSERT_EQ(MessageLog().size(), 2u);
    EXPECT_EQ(MessageLog()[0].message, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(MessageLog()[1].message, static_cast<UINT>(WM_DESTROY));
    // A destroyed window's handle no longer maps to an SDL window, which proves that the real
    // window went too.
    EXPECT_EQ(platform::SdlWindowFromHwnd(window), nullptr);
    EXPECT_EQ(DefWindowProcW(other, WM_KEYDOWN, VK_ESCAPE, 0), 0);
    EXPECT_NE(platform::SdlWindowFromHwnd(other), nullptr) << "other messages have no default effect";
}

}  // namespace
