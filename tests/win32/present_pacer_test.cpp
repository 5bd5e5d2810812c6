#include "win32/present_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::PresentPacer;

constexpr int64_t kMs = 1000000;

// Presents asked for at `asked` (ns, ascending); the times they go.
std::vector<int64_t> Schedule(double fps, const std::vector<int64_t>& asked) {
    PresentPacer pacer(fps);
    std::vector<int64_t> went;
    for (int64_t now : asked) {
        // A caller asks at `now` or, if the previous present went later, after it.
        const int64_t at = went.empty() || now > went.back() ? now : went.back();
        went.push_back(pacer.Due(at));
    }
    return went;
}

TEST(PresentPacerTest, FastFramesGoOnAGridOfOnePeriod) {
    // Frames that take 1 ms: each waits for its slot.
    std::vector<int64_t> asked;
    for (int i = 0; i < 600; ++i) asked.push_back(1000 * kMs + i * kMs);
    const std::vector<int64_t> went = Schedule(60, asked);
    PresentPacer pacer(60);
    EXPECT_EQ(pacer.Period(), 16666667);
    for (size_t i = 1; i < went.size(); ++i) {
        ASSERT_GE(went[i], asked[i]);
        ASSERT_EQ(went[i] - went[i - 1], pacer.Period()) << i;
    }
}

TEST(PresentPacerTest, CountsAboutSixtyASecondOverSeconds) {
    // Frames asked for at once, as fast as a machine could: how many go in 3 s.
    PresentPacer pacer(60);
    int64_t now = 0;
    int presents = 0;
    while (now < 3000 * kMs) {
        now = pacer.Due(now) + 100000;  // 0.1 ms of work after each present
        ++presents;
    }
    EXPECT_GE(presents, 179);
    EXPECT_LE(presents, 181);
}

TEST(PresentPacerTest, ASlowFrameIsNotFollowedByABurst) {
    // 60 fps; the third frame takes 50 ms. After it the grid starts again
    // from that frame, so no present comes sooner than one period later.
    const std::vector<int64_t> asked = {0, 1 * kMs, 17 * kMs + 50 * kMs, 68 * kMs, 69 * kMs, 70 * kMs};
    const std::vector<int64_t> went = Schedule(60, asked);
    const int64_t period = PresentPacer(60).Period();
    EXPECT_EQ(went[0], 0);
    EXPECT_EQ(went[1], period);
    EXPECT_EQ(went[2], 67 * kMs);  // late: goes at once
    for (size_t i = 1; i < went.size(); ++i) EXPECT_GE(went[i] - went[i - 1], period) << i;
    EXPECT_EQ(went[3], 67 * kMs + period);
}

TEST(PresentPacerTest, FramesAskedBeforeTheirSlotKeepTheGrid) {
    // A present asked for before its slot goes at the slot, however close:
    // over many frames the show keeps the cap's pace exactly.
    PresentPacer pacer(50);  // 20 ms
    EXPECT_EQ(pacer.Due(0), 0);
    EXPECT_EQ(pacer.Due(19 * kMs), 20 * kMs);
    EXPECT_EQ(pacer.Due(39 * kMs), 40 * kMs);
    EXPECT_EQ(pacer.Due(60 * kMs + 1), 60 * kMs + 1);  // past its slot: the grid starts again
}

}  // namespace
