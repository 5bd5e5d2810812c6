/*
 * Tests the frame loop against a stepped clock that moves only when a test advances it, so that
 * frame times come out exact. RunLoop swaps DrawFrame for a test step and returns the clocks each
 * frame was drawn with; the steps advance time, post messages or set DemoState.showFinished to end
 * the loop. The cases cover clock updates, quitting, finishing, queue handling and a modal box
 * that holds up the loop.
 */
#include <SDL.h>

#include <cctype>
#include <string>

#include "app/frame_loop.h"
#include "app_test_support.h"
#include "win32/message_queue.h"
#include "win32/platform_clock.h"
#include "win32/sdl_window.h"

namespace apptest {
namespace {

// One run of the loop: `ticksPerFrame` and `expected` need the same length, since entry i of each
// belongs to frame i.
struct ClockCase {
    const char* label;
    int64_t counterStart;
    std::vector<int64_t> ticksPerFrame;  // how long each frame takes; the last frame ends the show
    std::vector<SeenClocks> expected;    // what each frame is drawn with
    SeenClocks afterLoop;
};

// gtest finds this by its name and signature and prints the label instead of the struct's raw
// bytes.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.label; }

// "frames of growing length" -> FramesOfGrowingLength, a name gtest takes.
std::string CaseName(const char* label) {
    // Characters that are not alphanumeric are dropped and only mark the next one for a capital,
    // so runs of them count as one break.
    std::string name;
    bool wordStart = true;
    for (const char* p = label; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!std::isalnum(c)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
        wordStart = false;
    }
    return name;
}

class FrameClocks : public ShellTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(FrameClocks, EachFrameSeesTheClocksOfThePreviousUpdate) {
    const ClockCase& c = GetParam();
    // The clock is replaced before PrepareClocks, so that the tick length and the starting
    // readings come from the stepped counter.
    platform::UseSteppedClock(kFrequency, 0, c.counterStart);
    PrepareClocks();
    EXPECT_DOUBLE_EQ(DemoState.ticksToSeconds, 1.0 / kFrequency);
    const int last = static_cast<int>(c.ticksPerFrame.size()) - 1;
    const auto frames = RunLoop([&](int frame) {
        // Time passes while a frame is being drawn, so its length shows up one frame later. In the
        // first case frame 1 takes 20 ticks, and frame 2 is the one that sees a delta of 0.020 and
        // a show time of 0.030.
        platform::AdvanceSteppedClock(c.ticksPerFrame[frame]);
        if (frame == last) DemoState.showFinished = true;
    });
    // Fatal on a mismatch, because the loop below indexes `expected` by frame.
    ASSERT_EQ(frames.size(), c.expected.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_FLOAT_EQ(frames[i].frameDelta, c.expected[i].frameDelta) << "frame " << i;
        EXPECT_FLOAT_EQ(frames[i].showTime, c.expected[i].showTime) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(DemoState.frameDelta, c.afterLoop.frameDelta) << "the last frame still updates the clocks";
    EXPECT_FLOAT_EQ(DemoState.showTime, c.afterLoop.showTime);
}

INSTANTIATE_TEST_SUITE_P(
    Counter, FrameClocks,
    ::testing::Values(ClockCase{"frames of growing length",
                                0,
                                {10, 20, 30, 40},
                                {{0, 0}, {0.010f, 0.010f}, {0.020f, 0.030f}, {0.030f, 0.060f}},
                                {0.040f, 0.100f}},
                      // Near the top of the counter a double cannot hold a reading to the tick:
                      // only differences taken in 64-bit integers stay exact.
                      ClockCase{"counter readings beyond double precision",
                                4000000000000000001,
                                {10, 20, 30, 40},
                                {{0, 0}, {0.010f, 0.010f}, {0.020f, 0.030f}, {0.030f, 0.060f}},
                                {0.040f, 0.100f}},
                      ClockCase{"counter that does not move", 77, {0, 0, 0}, {{0, 0}, {0, 0}, {0, 0}}, {0, 0}}),
    [](const auto& info) { return CaseName(info.param.label); });

// The quit is posted during frame 1, so frames 0 and 1 are the two that count.
TEST_F(ShellTest, QuitEndsTheLoopWithoutAnotherFrame) {
    PrepareClocks();
    const auto frames = RunLoop([](int frame) {
        if (frame == 1) PostQuitMessage(0);
        if (frame == 5) DemoState.showFinished = true;  // only if the quit was missed
    });
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_TRUE(TakeQueue().empty()) << "the loop took the quit message";
}

// Both ways to end are raised in the same frame. The finished flag has to win before the queue is
// read again, which the WM_QUIT still waiting proves.
TEST_F(ShellTest, FinishedShowEndsTheLoopInTheSamePassAndLeavesTheQueue) {
    PrepareClocks();
    const auto frames = RunLoop([](int frame) {
        PostQuitMessage(0);
        platform::AdvanceSteppedClock(25);
        DemoState.showFinished = true;
    });
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_FLOAT_EQ(DemoState.frameDelta, 0.025f);
    EXPECT_FLOAT_EQ(DemoState.showTime, 0.025f);
    const auto left = TakeQueue();
    // Fatal, since left[0] is read next.
    ASSERT_EQ(left.size(), 1u) << "messages still waiting are not handled";
    EXPECT_EQ(left[0].message, static_cast<UINT>(WM_QUIT));
}

TEST_F(ShellTest, QueuedMessagesAreAllHandledBeforeTheNextFrame) {
    PrepareClocks();
    bool queueEmptyAtSecondFrame = false;
    const auto frames = RunLoop([&](int frame) {
        if (frame == 0) {
            // Three messages, because a loop that took one per frame would leave two waiting at
            // the second frame.
            for (int i = 0; i < 3; ++i) platform::PostToQueue({nullptr, WM_KEYDOWN, 'A', 0, 0, {}});
            return;
        }
        MSG msg;
        // PM_NOREMOVE only looks, so the check itself does not empty the queue.
        queueEmptyAtSecondFrame = !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        DemoState.showFinished = true;
    });
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_TRUE(queueEmptyAtSecondFrame);
}

// The Esc question stops the frames while it is open, but not the show time.
TEST_F(ShellTest, FrameAfterAModalBoxCoversTheWholeWait) {
    // The key event has to carry the ID of a real window, so the show's window is made first.
    MakeShowWindow();
    AnswerBoxes([](const platform::MessageBoxRequest&) {
        // The wait is simulated inside the answer: 3000 ticks, or three seconds, pass while the
        // box is open.
        platform::AdvanceSteppedClock(3 * kFrequency);
        return IDNO;
    });
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.windowID = SDL_GetWindowID(platform::SdlWindowFromHwnd(DemoState.window));
    escape.key.keysym.sym = SDLK_ESCAPE;
    const auto frames = RunLoop([&](int frame) {
        platform::AdvanceSteppedClock(10);
        // Pushed once, in frame 0, so exactly one box is expected.
        if (frame == 0) SDL_PushEvent(&escape);
        if (frame == 2) DemoState.showFinished = true;
    });
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_FLOAT_EQ(frames[1].frameDelta, 0.010f) << "the box opened after the first frame's update";
    // Frame 0's 10 ticks are booked before the box opens. The 3000 ticks of waiting and frame 1's
    // own 10 fall into the next update, giving 3.010, and 3.020 in total.
    EXPECT_FLOAT_EQ(frames[2].frameDelta, 3.010f);
    EXPECT_FLOAT_EQ(frames[2].showTime, 3.020f);
    EXPECT_NE(platform::SdlWindowFromHwnd(DemoState.window), nullptr) << "No leaves the show running";
}

}  // namespace
}  // namespace apptest
