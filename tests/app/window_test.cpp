/*
 * Checks window creation, keyboard handling and shutdown by calling InitializeWindow, WinMain and
 * WindowProc directly and by running the frame loop. The tests share the ShellTest fixture:
 * DemoState carries the window handle and the finished flag, boxes records the message boxes
 * raised, and TakeQueue returns the messages left in the queue. An answer has to be installed with
 * AnswerBoxes before the key that raises the question. The failure tests occupy the window class
 * name first, so the window stage stops at registration.
 */
#include <SDL.h>

#include "app/window.h"
#include "app_test_support.h"
#include "win32/display_mode.h"
#include "win32/platform_clock.h"
#include "win32/sdl_window.h"

namespace apptest {
namespace {

void ExpectBox(const platform::MessageBoxRequest& box, const char* caption, const char* text, UINT flags) {
    EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.flags, flags) << text;
}

LRESULT CALLBACK OtherProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// Class names are unique within a process, so holding this one makes the registration inside
// InitializeWindow fail.
void RegisterFirstWindowElsewhere() {
    WNDCLASSEXW taken{};
    taken.cbSize = sizeof(taken);
    taken.lpfnWndProc = OtherProc;
    taken.lpszClassName = L"firstwindow";
    ASSERT_NE(RegisterClassExW(&taken), 0);
}

TEST_F(ShellTest, InitializeWindowMakesTheShownFullscreenPopupAndPreparesTheClocks) {
    // A clock of 250 ticks a second makes one tick 1 / 250 = 0.004 s, the value expected in
    // ticksToSeconds below.
    platform::UseSteppedClock(250, 0);
    // Starts out true so that the false expected below proves the flag was reset, not merely left
    // at its default.
    DemoState.showFinished = true;
    MakeShowWindow();
    EXPECT_FALSE(DemoState.showFinished);
    EXPECT_DOUBLE_EQ(DemoState.ticksToSeconds, 0.004);
    SDL_Window* sdl = platform::SdlWindowFromHwnd(DemoState.window);
    ASSERT_NE(sdl, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Window Title");
    const Uint32 flags = SDL_GetWindowFlags(sdl);
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(flags & SDL_WINDOW_SHOWN);
    EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
    EXPECT_TRUE(flags & SDL_WINDOW_FULLSCREEN_DESKTOP) << "the 800x600 mode was asked for";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ShellTest, TakenClassFailsBeforeTheDisplayIsTouched) {
    RegisterFirstWindowElsewhere();
    EXPECT_FALSE(InitializeWindow(nullptr, SW_SHOWDEFAULT));
    ASSERT_EQ(boxes.size(), 1u);
    ExpectBox(boxes[0], "Error", "Error registering class", MB_ICONERROR);
    EXPECT_EQ(DemoState.window, nullptr);
    EXPECT_FALSE(platform::PopupsCoverDisplay());
}

TEST_F(ShellTest, WinMainStopsAtAFailedWindowStage) {
    RegisterFirstWindowElsewhere();
    // Only its address is used, as a non-null instance handle.
    char instance;
    EXPECT_EQ(WinMain(reinterpret_cast<HINSTANCE>(&instance), nullptr, nullptr, SW_SHOWDEFAULT), 1);
    // The order matters: the window stage reports its own cause first, then WinMain names the
    // stage that failed.
    ASSERT_EQ(boxes.size(), 2u);
    ExpectBox(boxes[0], "Error", "Error registering class", MB_ICONERROR);
    ExpectBox(boxes[1], "Error", "Window Initialization - Failed", MB_OK);
    EXPECT_EQ(DemoState.device, nullptr) << "no later stage ran";
}

class EscapeQuestion : public ShellTest, public ::testing::WithParamInterface<int> {};

TEST_P(EscapeQuestion, AsksAndOnlyYesDestroysTheWindow) {
    const int answer = GetParam();
    MakeShowWindow();
    AnswerBoxes([answer](const platform::MessageBoxRequest&) { return answer; });
    EXPECT_EQ(WindowProc(DemoState.window, WM_KEYDOWN, VK_ESCAPE, 1), 0);
    ASSERT_EQ(boxes.size(), 1u);
    ExpectBox(boxes[0], "Really?", "Are you sure you want to exit?", MB_YESNO | MB_ICONQUESTION);
    const auto queued = TakeQueue();
    if (answer == IDYES) {
        EXPECT_EQ(platform::SdlWindowFromHwnd(DemoState.window), nullptr);
        // WM_DESTROY is sent straight to the window procedure and never queued, so WM_QUIT is the
        // one message left, with exit code 0 in wParam.
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_EQ(queued[0].message, static_cast<UINT>(WM_QUIT));
        EXPECT_EQ(queued[0].wParam, 0u);
    } else {
        EXPECT_NE(platform::SdlWindowFromHwnd(DemoState.window), nullptr);
        EXPECT_TRUE(queued.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, EscapeQuestion, ::testing::Values(IDYES, IDNO),
                         [](const auto& info) { return info.param == IDYES ? "Yes" : "No"; });

TEST_F(ShellTest, OtherKeysDoNothing) {
    MakeShowWindow();
    // Letters and digits have virtual-key codes equal to their uppercase ASCII values, so the
    // character literals serve as key codes.
    const UINT keys[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, 'A', 'Q', 'Z', '0', VK_SPACE, VK_RETURN, VK_F1, VK_BACK};
    for (UINT key : keys) {
        EXPECT_EQ(WindowProc(DemoState.window, WM_KEYDOWN, key, 1), 0) << key;
        EXPECT_EQ(WindowProc(DemoState.window, WM_KEYUP, key, 1), 0) << key;
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(TakeQueue().empty());
    EXPECT_NE(platform::SdlWindowFromHwnd(DemoState.window), nullptr);
}

// Esc answered Yes, and the desktop closing the window, both end the loop
// through WM_DESTROY and WM_QUIT.
TEST_F(ShellTest, EscapeYesAndTheDesktopsCloseEndTheFrameLoop) {
    struct Case {
        const char* label;
        SDL_Event event;
        size_t expectedBoxes;
    };
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Case cases[] = {{"Esc, Yes", escape, 1}, {"desktop close", close, 0}};
    // Taken by reference because the window ID is written into the event below.
    for (auto& c : cases) {
        MakeShowWindow();
        AnswerBoxes([](const platform::MessageBoxRequest&) { return IDYES; });
        // The ID exists only once this round's window does, and SDL events name their window by
        // it.
        const Uint32 id = SDL_GetWindowID(platform::SdlWindowFromHwnd(DemoState.window));
        if (c.event.type == SDL_KEYDOWN)
            c.event.key.windowID = id;
        else
            c.event.window.windowID = id;
        // The event goes in during frame 0 and must end the loop before a second frame. If it were
        // lost, frame 9 would end the loop instead, so the test fails on the frame count and does
        // not hang.
        const auto frames = RunLoop([&](int frame) {
            if (frame == 0) SDL_PushEvent(&c.event);
            if (frame == 9) DemoState.showFinished = true;  // only if the event was lost
        });
        EXPECT_EQ(frames.size(), 1u) << c.label;
        EXPECT_EQ(boxes.size(), c.expectedBoxes) << c.label;
        EXPECT_EQ(platform::SdlWindowFromHwnd(DemoState.window), nullptr) << c.label;
        // Renews the fixture by hand so that the next case starts with no recorded boxes and no
        // window. The last SetUp is paired with the TearDown that GoogleTest runs itself.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace apptest
