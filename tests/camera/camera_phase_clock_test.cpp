/*
 * Drives the clock that moves the flight from phase to phase, by advancing a stepped counter by
 * hand. StartPhaseClock stores the current tick; AdvancePhase compares the time since then with
 * 10.5 s, and on a step changes the phase and restarts the clock. Leaving phase 4 also puts the
 * start pose back but leaves the matrices to the next BuildMatrices.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "camera/camera.h"
#include "win32/platform_clock.h"

namespace {

// Counter in milliseconds; the camera reads the frequency when it is built.
class PhaseClock : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UseSteppedClock(1000, 0, 5000);
        camera = new Camera();
        camera->mode = 2;
    }
    void TearDown() override {
        delete camera;
        platform::UseMonotonicClock();
    }
    // A pointer, because a Camera held by value would be built before SetUp and read the frequency
    // of the wrong clock.
    Camera* camera = nullptr;
};

TEST_F(PhaseClock, StartReadsTheCounter) {
    EXPECT_FALSE(camera->phaseClockRunning);
    EXPECT_DOUBLE_EQ(camera->ticksToSeconds, 0.001);
    camera->StartPhaseClock();
    EXPECT_TRUE(camera->phaseClockRunning);
    // The counter starts at 5000 rather than 0, so a start tick that was never stored would show.
    EXPECT_EQ(camera->phaseStartTicks, 5000);
}

TEST_F(PhaseClock, StepsOnlyAfterMoreThanTenAndAHalfSeconds) {
    camera->StartPhaseClock();
    for (int expected : {2, 3, 4}) {
        SCOPED_TRACE(expected);
        // Exactly 10500 ms after the last restart is not enough; one more tick is. Without the
        // restart, the second round would already stand at 21001 ms here.
        platform::AdvanceSteppedClock(10500);
        camera->AdvancePhase();
        EXPECT_EQ(camera->phase, expected - 1) << "exactly 10.5 s";
        platform::AdvanceSteppedClock(1);
        // A frame checks a hundred times; each step restarts the clock.
        for (int i = 0; i < 100; ++i) camera->AdvancePhase();
        EXPECT_EQ(camera->phase, expected);
    }
}

TEST_F(PhaseClock, LeavingPhaseFourRestoresTheStartPose) {
    camera->StartPhaseClock();
    camera->phase = 4;
    for (int i = 0; i < 50; ++i) camera->Update();
    // Updates leave home alone, so it is moved by hand to make its reset visible.
    camera->home = D3DXVECTOR3(3, 4, 5);
    camera->BuildMatrices();
    const D3DXMATRIX view = camera->view;
    const D3DXMATRIX projection = camera->projection;

    platform::AdvanceSteppedClock(10501);
    camera->AdvancePhase();

    EXPECT_EQ(camera->phase, 1);
    const float expected[] = {0, 0, 31, 0, 0, 1, 0, 0, 111, 0, 1, 0};
    const D3DXVECTOR3* vectors[] = {&camera->eye, &camera->home, &camera->target, &camera->up};
    // i / 3 picks the vector and i % 3 the component: i = 5 is home z, expected to be 1.
    for (int i = 0; i < 12; ++i) EXPECT_EQ((&vectors[i / 3]->x)[i % 3], expected[i]) << i;
    EXPECT_EQ(camera->angle, 0.0f);
    EXPECT_EQ(camera->drift, 0.0f);
    EXPECT_EQ(camera->mode, 2);
    EXPECT_EQ(std::memcmp(&camera->view, &view, sizeof view), 0);
    EXPECT_EQ(std::memcmp(&camera->projection, &projection, sizeof projection), 0);
    EXPECT_EQ(camera->phaseStartTicks, 5000 + 10501) << "the clock restarts";
}

TEST_F(PhaseClock, UnknownPhaseNeitherStepsNorRestarts) {
    camera->StartPhaseClock();
    camera->phase = 5;
    // Well past 10.5 s, so the phase number alone holds the step back.
    platform::AdvanceSteppedClock(20000);
    camera->AdvancePhase();
    EXPECT_EQ(camera->phase, 5);
    EXPECT_EQ(camera->phaseStartTicks, 5000);
}

TEST_F(PhaseClock, FrameByFrameFlightGoesRoundOnce) {
    // 16 ms frames: the first frame past 10.5 s after each restart is 10.512 s.
    camera->StartPhaseClock();
    std::vector<std::pair<int64_t, int>> changes;
    int64_t now = 0;
    // 656 frames make 10496 ms, too short, and 657 make 10512. The fourth change comes at 4 *
    // 10512 = 42048; the 3000 frames end at 48000, too soon for a fifth.
    for (int frame = 0; frame < 3000; ++frame) {
        camera->Update();
        camera->BuildMatrices();
        const int before = camera->phase;
        for (int i = 0; i < 100; ++i) camera->AdvancePhase();
        if (camera->phase != before) changes.push_back({now, camera->phase});
        platform::AdvanceSteppedClock(16);
        now += 16;
    }
    const std::vector<std::pair<int64_t, int>> expected = {{10512, 2}, {21024, 3}, {31536, 4}, {42048, 1}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(camera->home.x, 0.0f);
    EXPECT_EQ(camera->home.z, 1.0f);
}

}  // namespace
