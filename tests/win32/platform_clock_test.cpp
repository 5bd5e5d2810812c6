/*
 * Tests the clock behind QueryPerformanceCounter in its three modes: monotonic, stepped by
 * presents, and a live start that steps first and then runs in real time. Most tests choose a
 * mode, report presents through NotifyPresent and read the counter as the show would. The hold
 * tests also pass explicit times to MonotonicCount, so they can cover a minute without waiting.
 * The mode, present count and holds are process-wide, so each test has to choose its clock first
 * and leave the monotonic one behind.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <chrono>

#include <chrono>
#include <thread>

#include "win32/platform_clock.h"
#include "win32/windows.h"

namespace {

// Reads through the public call, so the tests see the same value as the show. A failed query is
// reported but does not end the test.
int64_t Count() {
    LARGE_INTEGER c;
    EXPECT_TRUE(QueryPerformanceCounter(&c));
    return c.QuadPart;
}

int64_t Frequency() {
    LARGE_INTEGER f;
    EXPECT_TRUE(QueryPerformanceFrequency(&f));
    return f.QuadPart;
}

class ClockTest : public ::testing::Test {
protected:
    // Keeps a stepped clock or a pending live start from leaking into the next test, even after a
    // failed ASSERT.
    void TearDown() override { platform::UseMonotonicClock(); }
};

TEST_F(ClockTest, MonotonicClockCountsNanosecondsForward) {
    platform::UseMonotonicClock();
    EXPECT_FALSE(platform::IsSteppedClock());
    EXPECT_EQ(Frequency(), 1000000000);
    int64_t previous = Count();
    for (int i = 0; i < 1000; ++i) {
        const int64_t now = Count();
        ASSERT_GE(now, previous);
        previous = now;
    }
    platform::NotifyPresent();
    // Asks for 1000 seconds in nanoseconds. The check below fails only if that jump was applied,
    // as the test itself takes far less time.
    platform::AdvanceSteppedClock(1000000000000);
    EXPECT_LT(Count() - previous, 1000000000000) << "stepping does not move the monotonic clock";
}

TEST_F(ClockTest, SteppedClockMovesOnlyWhenTold) {
    // The arguments are counts per second, counts per present and the starting count. Two presents
    // take 5 to 7, and advancing by 100 gives 107.
    platform::UseSteppedClock(60, 1, 5);
    EXPECT_TRUE(platform::IsSteppedClock());
    EXPECT_EQ(Frequency(), 60);
    EXPECT_EQ(Count(), 5);
    EXPECT_EQ(Count(), 5);
    platform::NotifyPresent();
    platform::NotifyPresent();
    EXPECT_EQ(Count(), 7);
    platform::AdvanceSteppedClock(100);
    EXPECT_EQ(Count(), 107);
    platform::UseMonotonicClock();
    EXPECT_EQ(Frequency(), 1000000000);
}

TEST_F(ClockTest, SteppedClockNeverRunsBackwardsOrStops) {
    platform::UseSteppedClock(1000, 10, 50);
    struct Case {
        int64_t frequency, ticksPerPresent, start;
    };
    // One bad argument per case: zero or negative frequency, negative step, negative start. Each
    // must leave the clock chosen above untouched, at 1000 counts a second and count 50.
    const Case refused[] = {{0, 1, 0}, {-60, 1, 0}, {60, -1, 0}, {60, 1, -5}};
    for (const auto& c : refused) {
        platform::UseSteppedClock(c.frequency, c.ticksPerPresent, c.start);
        EXPECT_EQ(Frequency(), 1000) << c.frequency << " " << c.ticksPerPresent << " " << c.start;
        EXPECT_EQ(Count(), 50);
    }
    platform::AdvanceSteppedClock(-20);
    EXPECT_EQ(Count(), 50);
    platform::NotifyPresent();
    // 50 plus one present of 10 shows that the step size survived the refused calls as well.
    EXPECT_EQ(Count(), 60);
}

TEST_F(ClockTest, FramesBelowTheMarkAreSteppedWithoutDrawing) {
    platform::UseSteppedClock(60, 1);
    EXPECT_FALSE(platform::SteppingWithoutDrawing()) << "every frame is drawn unless asked";
    platform::StepWithoutDrawingUntil(3);
    // With the mark at 3, frames 0, 1 and 2 are stepped without drawing, and frames 3 and 4 are
    // drawn.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(platform::PresentsMade(), frame);
        EXPECT_EQ(platform::SteppingWithoutDrawing(), frame < 3) << "frame " << frame;
        EXPECT_EQ(Count(), frame) << "a stepped frame moves the clock as a drawn one";
        platform::NotifyPresent();
    }
    // Set at a present for the frames after it, as the capture does.
    platform::StepWithoutDrawingUntil(7);
    // Five presents have been made and the mark is now 7, so frames 5 and 6 go undrawn.
    EXPECT_TRUE(platform::SteppingWithoutDrawing());
    // Choosing the clock again starts the count and the stepping afresh.
    platform::UseSteppedClock(60, 1);
    EXPECT_EQ(platform::PresentsMade(), 0);
    EXPECT_FALSE(platform::SteppingWithoutDrawing());
}

// At file scope because CountLive is passed as a plain function and cannot reach a local. The test
// resets it, so repeated runs start from zero.
int liveCalls = 0;
void CountLive() { ++liveCalls; }

TEST_F(ClockTest, ALiveStartStepsLikeACaptureThenFollowsTheMonotonicClock) {
    liveCalls = 0;
    constexpr int64_t kFrames = 600;  // 10 s at 60 fps
    platform::StartLiveAfterSteps(60, kFrames, CountLive);
    const int64_t perFrame = Frequency() / 60;
    // A frame must be a whole number of counts. At 1,000,000,000 counts a second, 60 would leave a
    // remainder of 40, and the 600 frames would fall short of 10 seconds.
    EXPECT_EQ(Frequency() % 60, 0);
    for (int64_t frame = 0; frame < kFrames; ++frame) {
        ASSERT_TRUE(platform::SteppingWithoutDrawing()) << frame;
        ASSERT_EQ(Count(), frame * perFrame);
        ASSERT_EQ(Count(), frame * perFrame) << "no time passes within a stepped frame";
        platform::NotifyPresent();
        // The callback runs inside the present that ends frame 599, not on the first reading after
        // it.
        ASSERT_EQ(liveCalls, frame + 1 == kFrames ? 1 : 0) << "live once, at the last stepped present";
    }
    EXPECT_FALSE(platform::SteppingWithoutDrawing());
    // The first reading is the stepped frame's own, to the count.
    const int64_t first = Count();
    EXPECT_EQ(first, kFrames * perFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int64_t later = Count();
    // One fiftieth of the frequency is 20 ms, the length of the sleep. The upper bound of 5
    // seconds leaves room for a slow machine.
    EXPECT_GE(later - first, Frequency() / 50) << "real time goes on from there, 20 ms at least";
    EXPECT_LT(later - first, Frequency() * 5);
    platform::NotifyPresent();
    // Would add a full second if the clock were still stepped; the next reading must stay less
    // than a second past the last.
    platform::AdvanceSteppedClock(Frequency());
    EXPECT_LT(Count() - later, Frequency()) << "live, presents and steps no longer move it";
    EXPECT_EQ(liveCalls, 1);
}

// The show rounds every time to float: a live start's finer counts must give
// the same show times, frame deltas and phase-clock spans as a capture's 60
// counts a second, at every frame of the show, or the first drawn frame
// would differ from the capture's.
TEST_F(ClockTest, ALiveStartsCountsGiveACapturesTimesToTheBit) {
    // Only the live start's frequency is needed here, so one step and no callback will do.
    platform::StartLiveAfterSteps(60, 1, nullptr);
    const double fine = 1.0 / static_cast<double>(Frequency());
    const int64_t perFrame = Frequency() / 60;
    const double capture = 1.0 / 60.0;
    int differ = 0;
    // Frame 7202 at 60 a second is just over 120 seconds.
    for (int64_t k = 0; k <= 7202; ++k) {
        // The arithmetic stays in double and is rounded to float once at the end, on both sides,
        // so the comparison can be exact.
        const float ours = static_cast<float>(static_cast<double>(k * perFrame) * fine);
        const float theirs = static_cast<float>(static_cast<double>(k) * capture);
        if (ours != theirs) ++differ;
    }
    EXPECT_EQ(differ, 0);
}

TEST_F(ClockTest, NullOutputIsRefused) {
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
}

}  // namespace

namespace {

// Times are passed in, so nothing here sleeps. The first hold, from 5 s to 65 s, takes out 60 s,
// so 66 s reads 6 s. The second, from 70 s to 71 s, takes out one more, so 72 s reads 11 s.
TEST(ClockHold, AHeldCounterStandsStillAndGoesOnFromWhereItStood) {
    platform::UseMonotonicClock();
    const int64_t s = 1000000000;
    EXPECT_EQ(platform::MonotonicCount(5 * s), 5 * s);
    platform::HoldPerformanceCounterAt(true, 5 * s);
    EXPECT_TRUE(platform::PerformanceCounterHeld());
    EXPECT_EQ(platform::MonotonicCount(5 * s + 1), 5 * s);
    EXPECT_EQ(platform::MonotonicCount(65 * s), 5 * s) << "a minute held reads the same";
    platform::HoldPerformanceCounterAt(true, 70 * s);  // held again: no change
    // Releasing at 65 s takes out 60 s, counted from the first hold at 5 s; the repeated hold did
    // not move that start.
    platform::HoldPerformanceCounterAt(false, 65 * s);
    EXPECT_FALSE(platform::PerformanceCounterHeld());
    EXPECT_EQ(platform::MonotonicCount(65 * s), 5 * s) << "let go, it goes on from where it stood";
    EXPECT_EQ(platform::MonotonicCount(66 * s), 6 * s);
    platform::HoldPerformanceCounterAt(true, 70 * s);
    platform::HoldPerformanceCounterAt(false, 71 * s);
    EXPECT_EQ(platform::MonotonicCount(72 * s), 11 * s) << "holds add up";
    // Choosing the monotonic clock again also forgets the time held so far, so 72 s reads as 72 s.
    platform::UseMonotonicClock();
    EXPECT_EQ(platform::MonotonicCount(72 * s), 72 * s);
}

TEST(ClockHold, QueryPerformanceCounterDoesNotAdvanceWhileHeld) {
    platform::UseMonotonicClock();
    platform::HoldPerformanceCounter(true);
    LARGE_INTEGER first, second;
    // Taken before the first reading, and its end after the last, so the real span covers the
    // whole span between the two counts.
    const auto realStart = std::chrono::steady_clock::now();
    ASSERT_TRUE(QueryPerformanceCounter(&first));
    SDL_Delay(20);
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    EXPECT_EQ(first.QuadPart, second.QuadPart);
    platform::HoldPerformanceCounter(false);
    // Gives the released counter time to move, so that it must read later than the first value.
    SDL_Delay(5);
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    const auto realNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - realStart).count();
    EXPECT_GT(second.QuadPart, first.QuadPart);
    // Whatever a loaded machine adds, the counter stays at least the 20 ms held behind the real clock.
    EXPECT_LE(second.QuadPart - first.QuadPart, realNs - 20000000 + 1000000) << "the 20 ms held are left out";
    // The stepped clock of captures moves by presents only, held or not.
    platform::UseSteppedClock(60, 1, 0);
    platform::HoldPerformanceCounter(true);
    platform::NotifyPresent();
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    // One present at one count each gives 1, although the hold is on.
    EXPECT_EQ(second.QuadPart, 1);
    platform::UseMonotonicClock();
}

}  // namespace
