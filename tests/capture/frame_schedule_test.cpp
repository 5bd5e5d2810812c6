#include "frame_schedule.h"

#include <gtest/gtest.h>

namespace {

using capture::FirstFrameAtOrAfter;
using capture::FrameTime;

struct TimeCase {
    double seconds;
    int fps;
    int64_t frame;
};

TEST(FrameScheduleTest, FirstFrameAtOrAfterTime) {
    const TimeCase cases[] = {
        {0, 60, 0},       {12, 10, 120},   {40, 10, 400},  // a window's edge is a whole frame: the frame lands on it
        {0.05, 10, 1},                                     // between frames: the next one
        {12.05, 10, 121}, {0.1, 30, 3},                    // 0.1 * 30 is a hair above 3 in doubles
        {8.3, 30, 249},   {4.15, 60, 249}, {120, 60, 7200}, {1e-9, 240, 1},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.fps << " fps");
        int64_t k = FirstFrameAtOrAfter(c.seconds, c.fps);
        EXPECT_EQ(k, c.frame);
        EXPECT_GE(FrameTime(k, c.fps), c.seconds);
        if (k > 0) {
            EXPECT_LT(FrameTime(k - 1, c.fps), c.seconds);
        }
    }
}

TEST(FrameScheduleTest, PngNamesSortByTime) {
    EXPECT_EQ(capture::PngNameFor(12), "frame_012.000.png");
    EXPECT_EQ(capture::PngNameFor(0.5), "frame_000.500.png");
    EXPECT_EQ(capture::PngNameFor(100.25), "frame_100.250.png");
    EXPECT_LT(capture::PngNameFor(9.5), capture::PngNameFor(10));
}

}  // namespace
