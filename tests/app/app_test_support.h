// Fixtures for the application shell's tests: a stepped counter, recorded
// message boxes and a frame that logs the clocks it was drawn with.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "shared/demo_state.h"
#include "win32/message_box.h"
#include "win32/windows.h"

namespace apptest {

struct SeenClocks {
    float frameDelta;
    float showTime;
};

// What a test frame does besides logging; `frame` counts from 0.
using FrameStep = std::function<void(int frame)>;

class ShellTest : public ::testing::Test {
protected:
    static constexpr int64_t kFrequency = 1000;  // one tick per millisecond

    void SetUp() override;
    void TearDown() override;

    // Every box is recorded and answered by `answer`, which may move the
    // clock like a user who takes their time.
    void AnswerBoxes(std::function<int(const platform::MessageBoxRequest&)> answer);
    // The frame loop with `step` in place of DrawFrame; returns the frames' clocks.
    std::vector<SeenClocks> RunLoop(FrameStep step);
    // The show's window as InitializeWindow makes it.
    void MakeShowWindow();

    std::vector<platform::MessageBoxRequest> boxes;
};

std::vector<MSG> TakeQueue();

}  // namespace apptest
