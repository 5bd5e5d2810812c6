#include "win32/present_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using platform::PresentPacer;

constexpr int64_t kMs = 1000000;

struct Frame {
    int64_t asked;     // when the frame was drawn and its present asked for
    int64_t overslept; // how much later than due the sleep ended
};

// The times the presents go, for frames asked for at `asked` (ascending, or
// as soon as the previous present went).
std::vector<int64_t> PresentTimes(double fps, const std::vector<Frame>& frames) {
    PresentPacer pacer(fps);
    std::vector<int64_t> went;
    for (const Frame& frame : frames) {
        const int64_t now = went.empty() || frame.asked > went.back() ? frame.asked : went.back();
        const int64_t due = pacer.Due(now);
        EXPECT_GE(due, now);
        const int64_t at = due > now ? due + frame.overslept : now;
        pacer.Went(due, at);
        went.push_back(at);
    }
    return went;
}

TEST(PresentPacerTest, FastFramesGoOnePeriodApart) {
    std::vector<Frame> frames;
    for (int i = 0; i < 600; ++i) frames.push_back({1000 * kMs + i * kMs, 0});  // 1 ms each
    const std::vector<int64_t> went = PresentTimes(60, frames);
    EXPECT_EQ(PresentPacer(60).Period(), 16666667);
    EXPECT_EQ(went[0], 1000 * kMs);  // the first goes at once
    for (size_t i = 1; i < went.size(); ++i) ASSERT_EQ(went[i] - went[i - 1], 16666667) << i;
}

TEST(PresentPacerTest, CountsSixtyASecondOverSeconds) {
    // Frames asked for as fast as a machine could: how many go in 3 s.
    PresentPacer pacer(60);
    int64_t now = 0;
    int presents = 0;
    for (int64_t at = pacer.Due(now); at < 3000 * kMs; at = pacer.Due(now)) {
        pacer.Went(at, at);
        ++presents;
        now = at + 100000;  // 0.1 ms of work after each present
    }
    EXPECT_EQ(presents, 180);
}

TEST(PresentPacerTest, NoTwoPresentsWithinAPeriodWhateverTheFramesAndWakeUps) {
    // A slow frame goes at once, with no burst after it; a sleep that ends
    // later than the usual slack pushes the next present back rather than closer.
    const std::vector<Frame> frames = {
        {0, 0}, {1 * kMs, 0}, {67 * kMs, 0}, {68 * kMs, 5 * kMs}, {69 * kMs, 0}, {70 * kMs, 0}, {200 * kMs, 0},
    };
    const std::vector<int64_t> went = PresentTimes(60, frames);
    const int64_t period = PresentPacer(60).Period();
    EXPECT_EQ(went[1], period);
    EXPECT_EQ(went[2], 67 * kMs);                    // late: at once
    EXPECT_EQ(went[3], 67 * kMs + period + 5 * kMs);  // a period after the slow one, woken late
    EXPECT_EQ(went[4], went[3] + period);             // counted from the late wake-up
    EXPECT_EQ(went[6], 200 * kMs);
    for (size_t i = 1; i < went.size(); ++i) EXPECT_GE(went[i] - went[i - 1], period) << i;
}

TEST(PresentPacerTest, SleepsThatEndALittleLateKeepThePace) {
    // Every sleep ends 0.5 ms late, as a busy machine's do: 10 s still hold
    // 600 presents, and none comes within a period less that lateness.
    std::vector<Frame> frames;
    for (int i = 0; i < 700; ++i) frames.push_back({0, kMs / 2});
    const std::vector<int64_t> went = PresentTimes(60, frames);
    const int64_t period = PresentPacer(60).Period();
    int inTenSeconds = 0;
    for (size_t i = 0; i < went.size(); ++i) {
        if (went[i] < 10000 * kMs) ++inTenSeconds;
        if (i > 0) {
            ASSERT_GE(went[i] - went[i - 1], period - kMs / 2) << i;
        }
    }
    EXPECT_EQ(inTenSeconds, 600);
}

TEST(PresentPacerTest, ThePeriodFollowsTheRate) {
    const struct {
        double fps;
        int64_t period;
    } cases[] = {{60, 16666667}, {30, 33333333}, {144, 6944444}, {59.94, 16683350}, {1000, 1000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fps);
        PresentPacer pacer(c.fps);
        EXPECT_EQ(pacer.Period(), c.period);
        pacer.Went(5 * kMs, 5 * kMs);
        EXPECT_EQ(pacer.Due(5 * kMs + 1), 5 * kMs + c.period);
        EXPECT_EQ(pacer.Due(5 * kMs + c.period + 7), 5 * kMs + c.period + 7);
    }
}

}  // namespace

// The browser's pacer: presents go only at the display's animation frames,
// jittered by up to 0.3 ms. At 60 Hz and faster the show keeps 60 presents a
// second, never two within one display frame; a slower display gives what it
// has. A slow frame is not caught up: the next present comes a period after it.
TEST(PresentPacerTest, AnimationFramesOfAnyDisplayKeepSixtyASecond) {
    const struct {
        double hz;
        int low, high;  // presents in 10 s
    } cases[] = {{60, 599, 601}, {59.94, 598, 600}, {75, 599, 601}, {120, 599, 601}, {144, 599, 601}, {50, 499, 501}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hz);
        const double frame = 1e9 / c.hz;
        PresentPacer pacer(60, platform::WebFrameSlack(static_cast<int64_t>(frame)));
        std::vector<int64_t> went;
        for (int i = 0; i * frame < 10e9; ++i) {
            const int64_t jitter = ((i * 7919) % 7 - 3) * 100000;  // -0.3 to +0.3 ms
            const int64_t now = static_cast<int64_t>(i * frame) + jitter;
            if (pacer.TakeFrame(now, platform::kWebFrameEarly)) went.push_back(now);
        }
        EXPECT_GE(static_cast<int>(went.size()), c.low);
        EXPECT_LE(static_cast<int>(went.size()), c.high);
        for (size_t i = 1; i < went.size(); ++i) ASSERT_GE(went[i] - went[i - 1], frame - 700000) << i;
    }
}

TEST(PresentPacerTest, AnimationFramesAfterASlowFrameAreNotCaughtUp) {
    // 144 Hz; the show's frame 10 takes 50 ms: the present after it goes a
    // period after the late one, not at the next display frame.
    const double frame = 1e9 / 144;
    PresentPacer pacer(60, platform::WebFrameSlack(static_cast<int64_t>(frame)));
    std::vector<int64_t> went;
    int64_t busyUntil = 0;
    for (int i = 0; i * frame < 1e9; ++i) {
        const int64_t now = static_cast<int64_t>(i * frame);
        if (now < busyUntil) continue;
        if (!pacer.TakeFrame(now, platform::kWebFrameEarly)) continue;
        went.push_back(now);
        if (went.size() == 10) busyUntil = now + 50 * kMs;
    }
    ASSERT_GT(went.size(), 12u);
    EXPECT_GE(went[10] - went[9], 50 * kMs);
    EXPECT_GE(went[11] - went[10], pacer.Period() - static_cast<int64_t>(frame));
    EXPECT_GE(went[11] - went[10], static_cast<int64_t>(2 * frame) - 700000);
}
