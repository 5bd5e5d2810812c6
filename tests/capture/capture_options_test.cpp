#include "capture_options.h"

#include <gtest/gtest.h>

namespace {

using capture::CaptureOptions;

struct OptionsCase {
    const char* name;
    std::vector<std::string> args;
    CaptureOptions expected;
};

CaptureOptions With(void (*change)(CaptureOptions&)) {
    CaptureOptions o;
    change(o);
    return o;
}

TEST(CaptureOptionsTest, ParsesGoodCommandLines) {
    const OptionsCase cases[] = {
        {"defaults", {}, CaptureOptions{}},
        {"short run", {"--fps", "10", "--seconds", "3"}, With([](CaptureOptions& o) {
             o.fps = 10;
             o.seconds = 3;
         })},
        {"equals form", {"--fps=240", "--size=1920x1080", "--output=out/Show.MKV"}, With([](CaptureOptions& o) {
             o.fps = 240;
             o.width = 1920;
             o.height = 1080;
             o.output = "out/Show.MKV";
         })},
        {"last value wins", {"--size", "1280x720", "--size", "800x600", "--fps", "1"}, With([](CaptureOptions& o) {
             o.fps = 1;
         })},
        {"pictures sorted, repeats dropped", {"--frames-at", "100,12,0,12.5,12", "--png-dir", "shots"},
         With([](CaptureOptions& o) {
             o.framesAt = {0, 12, 12.5, 100};
             o.pngDir = "shots";
         })},
        {"pictures scaled", {"--frames-at=40", "--size", "1280x720"}, With([](CaptureOptions& o) {
             o.framesAt = {40};
             o.width = 1280;
             o.height = 720;
         })},
        {"read-back and watchdog", {"--direct-readback", "--frame-timeout", "0.25"}, With([](CaptureOptions& o) {
             o.directReadBack = true;
             o.frameTimeout = 0.25;
         })},
        {"help among others", {"--fps", "10", "--help"}, With([](CaptureOptions& o) {
             o.fps = 10;
             o.help = true;
         })},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureOptions parsed;
        parsed.fps = -1;  // must be overwritten, even by defaults
        std::string error;
        ASSERT_TRUE(capture::ParseCaptureOptions(c.args, &parsed, &error)) << error;
        EXPECT_EQ(parsed.help, c.expected.help);
        EXPECT_EQ(parsed.output, c.expected.output);
        EXPECT_EQ(parsed.fps, c.expected.fps);
        EXPECT_EQ(parsed.width, c.expected.width);
        EXPECT_EQ(parsed.height, c.expected.height);
        EXPECT_EQ(parsed.seconds, c.expected.seconds);
        EXPECT_EQ(parsed.framesAt, c.expected.framesAt);
        EXPECT_EQ(parsed.pngDir, c.expected.pngDir);
        EXPECT_EQ(parsed.directReadBack, c.expected.directReadBack);
        EXPECT_EQ(parsed.frameTimeout, c.expected.frameTimeout);
    }
}

TEST(CaptureOptionsTest, BadCommandLineLeavesOptionsUntouched) {
    CaptureOptions options;
    options.fps = 33;
    std::string error;
    EXPECT_FALSE(capture::ParseCaptureOptions({"--seconds", "5", "--fps", "0"}, &options, &error));
    EXPECT_EQ(options.fps, 33);
    EXPECT_EQ(options.seconds, 0);
    EXPECT_NE(error.find("--fps"), std::string::npos) << error;
}

struct BadOptionsCase {
    std::vector<std::string> args;
    const char* complaint;  // part of the message naming the fault
};

TEST(CaptureOptionsTest, BadCommandLinesAreRefusedWithTheirFaultNamed) {
    const BadOptionsCase cases[] = {
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "241"}, "--fps"},
        {{"--fps", "12.5"}, "--fps"},
        {{"--fps"}, "needs a value"},
        {{"--size", "1023x768"}, "--size"},
        {{"--size", "1280"}, "--size"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "-3"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--frames-at", "12,,60"}, "--frames-at"},
        {{"--frames-at", "-1"}, "--frames-at"},
        {{"--output", "show.avi"}, "--output"},
        {{"--output", "show"}, "--output"},
        {{"--png-dir", "shots"}, "--frames-at"},
        {{"--frames-at", "12", "--seconds", "3"}, "--seconds"},
        {{"--frames-at", "12", "--output", "a.mp4"}, "--output"},
        {{"--record"}, "unknown option --record"},
        {{"show.mp4"}, "unexpected argument show.mp4"},
        {{"--help=yes"}, "--help"},
        {{"--frame-timeout", "0"}, "--frame-timeout"},
        {{"--frame-timeout", "inf"}, "--frame-timeout"},
        {{"--direct-readback=no"}, "--direct-readback"},
    };
    for (const BadOptionsCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CaptureOptions options;
        std::string error;
        EXPECT_FALSE(capture::ParseCaptureOptions(c.args, &options, &error));
        EXPECT_NE(error.find(c.complaint), std::string::npos) << error;
    }
}

}  // namespace
