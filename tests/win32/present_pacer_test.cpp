#include "win32/present_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using platform::PresentPacer;

constexpr int64_t kMs = 1000000;

struct Frame {
    int64_t asked;      // when the frame was drawn and its present asked for
    int64_t overslept;  // how much later than due the sleep ended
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
    EXPECT_EQ(went[2], 67 * kMs);                     // late: at once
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

TEST(PresentPacerTest, WhateverTheFramesAndWakeUpsTheGapsHoldThePeriodLessTheSlack) {
    // Frames of any length up to three periods and sleeps that end up to twice
    // the slack late, as a loaded machine gives them: no present comes within
    // a period less the forgiven lateness of the one before, so none within
    // three quarters of it, and no second holds more than 60 (61 counting
    // both ends).
    std::mt19937 random(30);
    const int64_t period = PresentPacer(60).Period();
    std::uniform_int_distribution<int64_t> work(0, 3 * period), late(0, 2 * PresentPacer::kWakeSlack);
    PresentPacer pacer(60);
    std::vector<int64_t> went;
    int64_t now = 0;
    for (int i = 0; i < 6000; ++i) {
        const int64_t due = pacer.Due(now);
        const int64_t at = due > now ? due + late(random) : now;
        pacer.Went(due, at);
        went.push_back(at);
        now = at + work(random);
    }
    size_t windowEnd = 0;
    for (size_t i = 0; i < went.size(); ++i) {
        if (i > 0) {
            ASSERT_GE(went[i] - went[i - 1], period - PresentPacer::kWakeSlack) << i;
            ASSERT_GE(went[i] - went[i - 1], period * 3 / 4) << i;
        }
        while (windowEnd < went.size() && went[windowEnd] <= went[i] + 1000 * kMs) ++windowEnd;
        ASSERT_LE(windowEnd - i, 61u) << "in the second from present " << i;
    }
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

namespace {

// A clock that moves only by the waits: sleeps end `overslept` late, and
// each poll of the window's events costs `pollCost`.
struct FakeClock {
    int64_t now = 0;
    int64_t overslept = 0;
    int64_t pollCost = 0;
    std::vector<int64_t> sleeps;  // how long each sleep was asked to be
    std::vector<int64_t> polls;   // when the events were pumped

    platform::PacerClock Clock() {
        return {[](void* u) { return static_cast<FakeClock*>(u)->now; },
                [](void* u, int64_t until) {
                    auto* c = static_cast<FakeClock*>(u);
                    c->sleeps.push_back(until - c->now);
                    if (until > c->now) c->now = until + c->overslept;
                },
                [](void* u) {
                    auto* c = static_cast<FakeClock*>(u);
                    c->polls.push_back(c->now);
                    c->now += c->pollCost;
                },
                this};
    }
};

TEST(PresentPacerWait, ASlowRateWaitsInShortSlicesWithTheEventsPumped) {
    // One present a second: the wait is cut into slices, and between them
    // the window's events are pumped, so the window answers all along.
    const struct {
        double fps;
        int64_t pollCost;
    } cases[] = {{1, 0}, {1, 300000}, {10, 0}, {60, 0}, {60, 2 * kMs}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, polls of " << c.pollCost << " ns");
        PresentPacer pacer(c.fps);
        FakeClock clock;
        clock.pollCost = c.pollCost;
        const platform::PacerClock wait = clock.Clock();
        platform::WaitForSlot(pacer, wait);  // the first goes at once
        EXPECT_EQ(clock.now, 0);
        EXPECT_TRUE(clock.sleeps.empty());
        clock.now = 3 * kMs;  // drawing the next frame took 3 ms
        platform::WaitForSlot(pacer, wait);
        EXPECT_EQ(clock.now, pacer.Period()) << "the present goes at its slot, not later";
        for (int64_t sleep : clock.sleeps) EXPECT_LE(sleep, platform::kPacerSlice);
        EXPECT_EQ(clock.polls.size(), clock.sleeps.size() - 1) << "between slices, none after the last";
        for (size_t i = 1; i < clock.polls.size(); ++i)
            EXPECT_LE(clock.polls[i] - clock.polls[i - 1], platform::kPacerSlice + c.pollCost);
        if (c.fps == 1) {
            EXPECT_GE(clock.polls.size(), 100u);
        }
    }
}

TEST(PresentPacerWait, SlicedWaitsKeepTheGapsOfTheSchedule) {
    // Many presents through the sliced wait: a period apart, however the
    // slices and polls fall, and a sleep 0.5 ms late is forgiven as before.
    for (const int64_t overslept : {int64_t{0}, kMs / 2}) {
        SCOPED_TRACE(overslept);
        PresentPacer pacer(60);
        FakeClock clock;
        clock.overslept = overslept;
        const platform::PacerClock wait = clock.Clock();
        std::vector<int64_t> went;
        for (int i = 0; i < 120; ++i) {
            clock.now += kMs;  // a fast frame
            platform::WaitForSlot(pacer, wait);
            went.push_back(clock.now);
        }
        for (size_t i = 1; i < went.size(); ++i) {
            ASSERT_GE(went[i] - went[i - 1], pacer.Period() - overslept) << i;
            ASSERT_LE(went[i] - went[i - 1], pacer.Period() + overslept) << i;
        }
        EXPECT_NEAR(static_cast<double>(went.back() - went.front()), 119.0 * pacer.Period(), overslept + 1.0);
    }
}

TEST(PresentPacerWait, TheCapIsReadBack) {
    platform::CapPresents(60);
    EXPECT_EQ(platform::PresentCap(), 60);
    platform::CapPresents(0);
    EXPECT_EQ(platform::PresentCap(), 0);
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
