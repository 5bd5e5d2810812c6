/*
 * Runs the real frame loop with a test's step in place of the drawing. RunLoop installs
 * LoggedFrame, which takes no arguments and so finds the step and the log at file level.
 * DemoState, the message queue and the window class outlive a test, so SetUp and TearDown both
 * reset shared state.
 */
#include "app_test_support.h"

#include "app/frame_loop.h"
#include "app/window.h"
#include "win32/platform_clock.h"

namespace apptest {
namespace {

FrameStep currentStep;
std::vector<SeenClocks> seen;

void LoggedFrame() {
    const int index = static_cast<int>(seen.size());
    // Logged before the step, which may change DemoState.
    seen.push_back({DemoState.frameDelta, DemoState.showTime});
    if (currentStep) currentStep(index);
}

}  // namespace

std::vector<MSG> TakeQueue() {
    std::vector<MSG> taken;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) taken.push_back(msg);
    return taken;
}

void ShellTest::SetUp() {
    platform::UseSteppedClock(kFrequency, 0);
    AnswerBoxes([](const platform::MessageBoxRequest&) { return IDOK; });
    TakeQueue();
    DemoState.window = nullptr;
    DemoState.frameDelta = 0;
    DemoState.showTime = 0;
    DemoState.showFinished = false;
    DemoState.ticksToSeconds = 0;
}

void ShellTest::TearDown() {
    SetFrameFunction(nullptr);
    // The handler holds a pointer to this fixture and must not outlive it.
    platform::SetMessageBoxHandler(nullptr);
    // The window goes before its class, since a class with a live window cannot be unregistered.
    if (DemoState.window) DestroyWindow(DemoState.window);
    DemoState.window = nullptr;
    UnregisterClassW(L"firstwindow", nullptr);
    ChangeDisplaySettingsW(nullptr, 0);
    TakeQueue();
    platform::UseMonotonicClock();
}

void ShellTest::AnswerBoxes(std::function<int(const platform::MessageBoxRequest&)> answer) {
    platform::SetMessageBoxHandler([this, answer](const platform::MessageBoxRequest& r) {
        boxes.push_back(r);
        return answer(r);
    });
}

std::vector<SeenClocks> ShellTest::RunLoop(FrameStep step) {
    seen.clear();
    currentStep = std::move(step);
    SetFrameFunction(LoggedFrame);
    // Returns only if the step sets showFinished or a quit message arrives.
    RunFrameLoop();
    SetFrameFunction(nullptr);
    currentStep = nullptr;
    return seen;
}

void ShellTest::MakeShowWindow() {
    ASSERT_TRUE(InitializeWindow(nullptr, SW_SHOWDEFAULT));
    ASSERT_NE(DemoState.window, nullptr);
    TakeQueue();
    boxes.clear();
}

}  // namespace apptest
