/*
 * Checks the arithmetic around a bench run: placing windows of frames around given times, naming
 * the scene at a time, taking medians, and reading the command line. A window is one warm frame,
 * the timed frames and one sample frame, and all of them have to fall inside one scene. The tests
 * run over tables; for MakeWindows and ParseBenchOptions a refused row must come with an error
 * text, and its other expectations are then skipped.
 */
#include <gtest/gtest.h>

#include <array>

#include "bench_options.h"
#include "measurement.h"

namespace {

using scene_bench::FrameWindow;
using scene_bench::MakeWindows;

// Times are in seconds, while the expected starts are frame numbers, one for each time in the same
// order.
struct WindowCase {
    std::vector<double> times;
    int frames;
    int fps;
    std::vector<int64_t> firstFrames;  // empty: refused
};

// Traced for the first row: 12 s at 60 fps is frame 720, and half of 60 frames before it is 690.
// Frame 689 is then the warm one, 690 to 749 are timed and 750 is the sample. The next window may
// not cut into that: 12.5 s would start at 720, whereas 13.05 s starts at 753 with its warm frame
// at 752.
TEST(FrameWindowsTest, CentredInsideOneScene) {
    const WindowCase cases[] = {
        {{12, 60, 100}, 60, 60, {690, 3570, 5970}},
        {{12}, 61, 60, {690}},  // an odd count: one more frame after the centre
        {{0.5}, 10, 20, {5}},
        {{1}, 10, 10, {5}},
        {{39.9}, 10, 10, {}},      // runs into 40 s, where no scene is drawn
        {{40.4}, 10, 10, {}},      // its warm frame is still in the first scene
        {{0.2}, 60, 60, {}},       // would start before the first frame
        {{119.8}, 30, 60, {}},     // its sample frame is past the finale
        {{12, 12.5}, 60, 60, {}},  // overlapping windows
        {{12, 13.05}, 60, 60, {690, 753}},
        {{120}, 1, 60, {}},
        {{12}, 0, 60, {}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.times.front() << " s, " << c.frames << " frames at " << c.fps);
        std::vector<FrameWindow> windows;
        std::string error;
        const bool made = MakeWindows(c.times, c.frames, c.fps, &windows, &error);
        // The message prints the error, which explains a row that was refused against expectation.
        ASSERT_EQ(made, !c.firstFrames.empty()) << error;
        if (!made) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ASSERT_EQ(windows.size(), c.firstFrames.size());
        for (size_t i = 0; i < windows.size(); ++i) {
            EXPECT_EQ(windows[i].firstFrame, c.firstFrames[i]);
            EXPECT_EQ(windows[i].WarmFrame(), c.firstFrames[i] - 1);
            EXPECT_EQ(windows[i].SampleFrame(), c.firstFrames[i] + c.frames);
            // Warm, timed and sample frames all show the window's own scene.
            EXPECT_STREQ(scene_bench::SceneName(static_cast<double>(windows[i].WarmFrame()) / c.fps),
                         scene_bench::SceneName(c.times[i]));
            // The cast comes before the division because whole numbers would lose the fraction:
            // 750 / 60 would be 12 instead of 12.5, and a frame just past a scene's edge would
            // seem to lie on it.
            EXPECT_STREQ(scene_bench::SceneName(static_cast<double>(windows[i].SampleFrame()) / c.fps),
                         scene_bench::SceneName(c.times[i]));
        }
    }
}

TEST(FrameWindowsTest, SceneNamesExcludeTheEnds) {
    // The edges at 0, 40, 80 and 120 s belong to no scene; a hundredth of a second inside is
    // enough to get a name.
    const std::pair<double, const char*> cases[] = {{0, "none"},  {0.01, "first"},    {40, "none"}, {40.01, "second"},
                                                    {80, "none"}, {119.99, "finale"}, {120, "none"}};
    for (const auto& [t, name] : cases) EXPECT_STREQ(scene_bench::SceneName(t), name) << t;
}

// No values give 0, and an even count gives the mean of the middle two: 1, 2, 3, 4 makes 2.5. The
// input need not be sorted.
TEST(FrameWindowsTest, Median) {
    const std::pair<std::vector<double>, double> cases[] = {
        {{}, 0}, {{5}, 5}, {{9, 1, 5}, 5}, {{4, 1, 3, 2}, 2.5}, {{7, 7, 1, 100, 7}, 7}};
    for (const auto& [values, median] : cases) EXPECT_DOUBLE_EQ(scene_bench::Median(values), median);
}

// Divides frame by frame and takes the median of the quotients. In the row of unequal lengths 9 /
// 3 = 3 and 8 / 4 = 2 give 2.5, and the 100 has no partner.
TEST(FrameWindowsTest, MedianRatioPairsFrames) {
    struct Case {
        std::vector<double> a, b;
        double ratio;
    };
    const Case cases[] = {
        {{}, {}, 0},
        {{10, 20, 30}, {5, 10, 15}, 2},
        // A slow stretch that slows both sides leaves the ratio alone...
        {{10, 40, 10}, {5, 20, 5}, 2},
        // ...and the shorter list decides how many pairs there are.
        {{9, 8, 100}, {3, 4}, 2.5},
        {{6, 6}, {0, 3}, 2},  // a zero is no pair
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(scene_bench::MedianRatio(c.a, c.b), c.ratio);
}

struct OptionCase {
    std::vector<std::string> args;
    bool ok;
    std::vector<double> times;
    int frames;
    int fps;
    // The size expected when a row names none; the rows without --render-size rely on it.
    std::array<int, 2> drawn = {800, 600};
};

TEST(BenchOptionsTest, ParsesOrRefuses) {
    // Times come back sorted and without repeats. A number must use up its whole text, hence "12,"
    // and "5x" fail, and an option without its value fails too. 1441x1080 is one column off the
    // 4:3 shape that 800x600 and 2880x2160 share.
    const OptionCase cases[] = {
        {{}, true, {12, 60, 100}, 120, 60},
        {{"--at", "100,12,60,12"}, true, {12, 60, 100}, 120, 60},
        {{"--at", "5.5", "--frames", "30", "--fps", "30"}, true, {5.5}, 30, 30},
        {{"--at", "0"}, false, {}, 0, 0},
        {{"--at", "120"}, false, {}, 0, 0},
        {{"--at", "12,"}, false, {}, 0, 0},
        {{"--at", "twelve"}, false, {}, 0, 0},
        {{"--frames", "0"}, false, {}, 0, 0},
        {{"--frames", "5x"}, false, {}, 0, 0},
        {{"--fps", "241"}, false, {}, 0, 0},
        {{"--frames"}, false, {}, 0, 0},
        {{"--seconds", "3"}, false, {}, 0, 0},
        {{"extra"}, false, {}, 0, 0},
        {{"--render-size", "2880x2160"}, true, {12, 60, 100}, 120, 60, {2880, 2160}},
        {{"--render-size", "native"}, false, {}, 0, 0},
        {{"--render-size", "1441x1080"}, false, {}, 0, 0},
        {{"--render-size", "0x0"}, false, {}, 0, 0},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.args));
        // New for each row, so an option left out shows its default and not the value of the row
        // before.
        scene_bench::BenchOptions options;
        std::string error;
        ASSERT_EQ(scene_bench::ParseBenchOptions(c.args, &options, &error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options.times, c.times);
        EXPECT_EQ(options.frames, c.frames);
        EXPECT_EQ(options.fps, c.fps);
        // The outer parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        EXPECT_EQ((std::array<int, 2>{options.renderWidth, options.renderHeight}), c.drawn);
    }
}

}  // namespace
