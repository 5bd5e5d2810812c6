/*
 * Command lines are parsed and the outcome is compared with a set of options or with part of the
 * error text. Good rows describe their result as the defaults plus changes, made by With. Bad rows
 * must fail with a short message on one line, and a separate test checks that a failed parse
 * leaves the caller's options as they were. The last two tests pass parsed options on to
 * RenderSizeOf, ShowArea and RenderSizeAboveLimit, which settle the size the show is drawn at, its
 * place in the picture and the complaint when GL cannot draw that large.
 */
#include "capture_options.h"

#include "ffmpeg_args.h"

#include <gtest/gtest.h>

namespace {

using capture::CaptureOptions;

struct OptionsCase {
    const char* name;
    std::vector<std::string> args;
    CaptureOptions expected;
};

// Starts from the defaults so that a row states just what differs, and a compared field that
// changes unasked fails the row. The parameter is a plain function pointer, so a lambda passed
// here must capture nothing.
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
             // No size is set here because the last one given, 800x600, is the default; if the
             // first one won, width would come out as 1280.
             o.fps = 1;
         })},
        {"pictures sorted, repeats dropped",
         {"--frames-at", "100,12,0,12.5,12", "--png-dir", "shots"},
         With([](CaptureOptions& o) {
             // The order typed does not matter: the second 12 is dropped, while 12.5 stays as a
             // time of its own.
             o.framesAt = {0, 12, 12.5, 100};
             o.pngDir = "shots";
         })},
        {"pictures scaled", {"--frames-at=40", "--size", "1280x720"}, With([](CaptureOptions& o) {
             o.framesAt = {40};
             o.width = 1280;
             o.height = 720;
         })},
        {"named size", {"--size", "2160p"}, With([](CaptureOptions& o) {
             o.width = 3840;
             o.height = 2160;
         })},
        {"smallest odd-shaped size", {"--size", "320x2160"}, With([](CaptureOptions& o) {
             // The smallest width meets the largest height: the limits hold for each side by
             // itself, and no aspect ratio is asked for.
             o.width = 320;
             o.height = 2160;
         })},
        {"largest size", {"--size=3840x240"}, With([](CaptureOptions& o) {
             o.width = 3840;
             o.height = 240;
         })},
        {"drawn at another size", {"--size", "1440p", "--render-size", "1600x1200"}, With([](CaptureOptions& o) {
             o.width = 2560;
             o.height = 1440;
             o.renderWidth = 1600;
             o.renderHeight = 1200;
         })},
        {"drawn at the largest size", {"--render-size=16384x2"}, With([](CaptureOptions& o) {
             o.renderWidth = 16384;
             o.renderHeight = 2;
         })},
        // ffmpeg's largest raw picture: (W + 128) (H + 128) at most 2^28 - 1.
        {"drawn at the largest size ffmpeg takes, wide", {"--render-size=16384x16128"}, With([](CaptureOptions& o) {
             // (16384 + 128) x (16128 + 128) = 268419072 fits under 268435455. The next even
             // height, 16130, gives 268452096 and is refused in the bad rows.
             o.renderWidth = 16384;
             o.renderHeight = 16128;
         })},
        {"drawn at the largest square ffmpeg takes", {"--render-size=16254x16254"}, With([](CaptureOptions& o) {
             // 16382 x 16382 = 268369924 fits. At 16256 the product is 16384 x 16384 = 268435456,
             // one too many.
             o.renderWidth = 16254;
             o.renderHeight = 16254;
         })},
        {"read-back and watchdog", {"--direct-readback", "--frame-timeout", "0.25"}, With([](CaptureOptions& o) {
             o.directReadBack = true;
             o.frameTimeout = 0.25;
         })},
        {"help among others", {"--fps", "10", "--help"}, With([](CaptureOptions& o) {
             o.fps = 10;
             o.help = true;
         })},
        {"version", {"--version"}, With([](CaptureOptions& o) { o.version = true; })},
        {"help and version need no other check", {"--png-dir", "x", "-h"}, With([](CaptureOptions& o) {
             // Without -h this line would be refused, since --png-dir needs --frames-at.
             o.help = true;
             o.pngDir = "x";
         })},
        {"a part of the show", {"--from", "90", "--seconds", "20"}, With([](CaptureOptions& o) {
             o.fromSeconds = 90;
             o.seconds = 20;
         })},
        {"from the start", {"--from=0"}, CaptureOptions{}},
        {"pictures from a moment", {"--from", "99.5", "--frames-at", "100"}, With([](CaptureOptions& o) {
             o.fromSeconds = 99.5;
             o.framesAt = {100};
         })},
        {"parts in processes", {"--jobs", "4"}, With([](CaptureOptions& o) { o.jobs = 4; })},
        {"most processes", {"--jobs=64"}, With([](CaptureOptions& o) { o.jobs = 64; })},
        {"the last list of times wins", {"--frames-at", "1,2", "--frames-at", "3"}, With([](CaptureOptions& o) {
             // A repeated list replaces the earlier one; appending would give 1, 2, 3.
             o.framesAt = {3};
         })},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureOptions parsed;
        parsed.fps = -1;  // must be overwritten, even by defaults
        std::string error;
        ASSERT_TRUE(capture::ParseCaptureOptions(c.args, &parsed, &error)) << error;
        // Fields are compared one at a time so that a failure names the field. A new member of
        // CaptureOptions goes unnoticed here until it gets its own line.
        EXPECT_EQ(parsed.help, c.expected.help);
        EXPECT_EQ(parsed.output, c.expected.output);
        EXPECT_EQ(parsed.fps, c.expected.fps);
        EXPECT_EQ(parsed.width, c.expected.width);
        EXPECT_EQ(parsed.height, c.expected.height);
        EXPECT_EQ(parsed.renderWidth, c.expected.renderWidth);
        EXPECT_EQ(parsed.renderHeight, c.expected.renderHeight);
        EXPECT_EQ(parsed.seconds, c.expected.seconds);
        EXPECT_EQ(parsed.framesAt, c.expected.framesAt);
        EXPECT_EQ(parsed.pngDir, c.expected.pngDir);
        EXPECT_EQ(parsed.directReadBack, c.expected.directReadBack);
        EXPECT_EQ(parsed.frameTimeout, c.expected.frameTimeout);
        EXPECT_EQ(parsed.fromSeconds, c.expected.fromSeconds);
        EXPECT_EQ(parsed.jobs, c.expected.jobs);
        EXPECT_EQ(parsed.version, c.expected.version);
    }
}

TEST(CaptureOptionsTest, BadCommandLineLeavesOptionsUntouched) {
    CaptureOptions options;
    options.fps = 33;
    std::string error;
    // --seconds 5 is good and comes before the bad --fps 0, so a parser that stored values as it
    // went would leave seconds at 5. The preset 33 also shows that a failure does not reset the
    // options to their defaults.
    EXPECT_FALSE(capture::ParseCaptureOptions({"--seconds", "5", "--fps", "0"}, &options, &error));
    EXPECT_EQ(options.fps, 33);
    EXPECT_EQ(options.seconds, 0);
    EXPECT_NE(error.find("--fps"), std::string::npos) << error;
}

struct BadOptionsCase {
    std::vector<std::string> args;
    std::string complaint;  // part of the message naming the fault
};

// Several rows sit one step outside a limit, such as fps 241, width 318 or 65 jobs. A word that
// starts with two dashes is not taken as a value, so --output --fps lacks one, while -1 is taken
// and then refused by its option. An oversized argument is quoted by its first 60 characters and
// the byte 0xFF as an escape, which keeps the message short and readable.
TEST(CaptureOptionsTest, BadCommandLinesAreRefusedWithTheirFaultNamed) {
    const BadOptionsCase cases[] = {
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "241"}, "--fps"},
        {{"--fps", "12.5"}, "--fps"},
        {{"--fps"}, "needs a value"},
        {{"--size", "1023x768"}, "--size: '1023x768' is not an even WxH from 320x240 to 3840x2160"},
        {{"--size", "1024x767"}, "--size: '1024x767'"},
        {{"--size", "0x0"}, "--size: '0x0'"},
        {{"--size", "318x240"}, "--size: '318x240'"},
        {{"--size", "320x238"}, "--size"},
        {{"--size", "3842x2160"}, "--size"},
        {{"--size", "3840x2162"}, "--size"},
        {{"--size", "-800x600"}, "--size"},
        {{"--size", "+800x600"}, "--size"},
        {{"--size", "800x+600"}, "--size"},
        {{"--size", "800x600x2"}, "--size"},
        {{"--size", "1080P"}, "720p, 1080p, 1440p or 2160p"},
        {{"--size", "1280"}, "--size"},
        {{"--render-size", "0x0"}, "--render-size: '0x0' is not an even WxH from 2x2 to 16384x16384"},
        {{"--render-size", "801x600"}, "--render-size: '801x600'"},
        {{"--render-size", "16386x2"}, "--render-size: '16386x2'"},
        {{"--render-size", "2x16386"}, "--render-size"},
        {{"--render-size", "16384x16384"},
         "--render-size: '16384x16384' is more than ffmpeg takes: (W + 128) x (H + 128) must be at most 268435455, "
         "as in 16254x16254 or 16384x16128"},
        {{"--render-size", "16384x16130"}, "is more than ffmpeg takes"},
        {{"--render-size", "16130x16384"}, "is more than ffmpeg takes"},
        {{"--render-size", "16256x16256"}, "is more than ffmpeg takes"},
        {{"--render-size", "1080p"}, "--render-size"},
        {{"--render-size", "native"}, "--render-size"},
        {{"--render-size"}, "needs a value"},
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
        {{"--version=1"}, "--version takes no value"},
        {{"--from", "-1"}, "--from: '-1' is not a show time"},
        {{"--from", "nan"}, "--from: 'nan'"},
        {{"--from"}, "--from needs a value"},
        {{"--jobs", "0"}, "--jobs: '0' is not a whole number from 1 to 64"},
        {{"--jobs", "65"}, "--jobs: '65'"},
        {{"--jobs", "2.5"}, "--jobs: '2.5'"},
        {{"--jobs", "-1"}, "--jobs: '-1'"},
        {{"--png-dir="}, "--png-dir needs a value"},
        {{"--output", "--fps"}, "--output needs a value"},
        {{"--fps", "30", "--fps", "x", "--fps", "30"}, "--fps: 'x'"},  // every value is checked
        {{"--frames-at", "12,\xff"}, "--frames-at: '12,\\xFF' holds '\\xFF', not a show time"},
        {{"--size", std::string(120 * 1024, '9')}, "--size: '" + std::string(60, '9') + "...' is not"},
        {{"--" + std::string(120 * 1024, 'r')}, "unknown option --" + std::string(58, 'r') + "..."},
    };
    for (const BadOptionsCase& c : cases) {
        // Cut because two rows hold an argument of 120 KiB, which would flood a failure report.
        SCOPED_TRACE(testing::PrintToString(c.args).substr(0, 100));
        CaptureOptions options;
        std::string error;
        EXPECT_FALSE(capture::ParseCaptureOptions(c.args, &options, &error));
        EXPECT_NE(error.find(c.complaint), std::string::npos) << error;
        EXPECT_LT(error.size(), 200u);
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

struct DrawingCase {
    std::vector<std::string> args;
    int width, height;  // drawn at
    int x, y;           // where the drawing goes in the picture
};

// Without --render-size the drawing takes the largest 4:3 area that keeps its sides even. At
// 1000x700 the height allows 933.3 columns, cut to 932, and the 68 left over give x = 34. At
// 322x240 the 2 spare columns are not split, so x stays 0.
TEST(CaptureOptionsTest, ShowIsDrawnAtTheEvenFourByThreeAreaOfThePicture) {
    const DrawingCase cases[] = {
        {{}, 800, 600, 0, 0},
        {{"--size", "1080p"}, 1440, 1080, 240, 0},
        {{"--size", "720p"}, 960, 720, 160, 0},
        {{"--size", "2160p"}, 2880, 2160, 480, 0},
        {{"--size", "800x800"}, 800, 600, 0, 100},  // letterboxed
        {{"--size", "1000x700"}, 932, 700, 34, 0},  // 933.3 wide, even on both sides
        {{"--size", "322x240"}, 320, 240, 0, 0},    // a bar of 2, never of 1
        {{"--size", "1080p", "--render-size", "800x600"}, 800, 600, 240, 0},
    };
    for (const DrawingCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        CaptureOptions options;
        std::string error;
        ASSERT_TRUE(capture::ParseCaptureOptions(c.args, &options, &error)) << error;
        int width = 0, height = 0;
        capture::RenderSizeOf(options, &width, &height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // Worked out from the picture size alone, so --render-size cannot move it: the last row
        // draws 800x600 yet keeps x = 240, as plain 1080p does.
        const d3d10gl::PixelRect area = capture::ShowArea(options.width, options.height);
        EXPECT_EQ(area.x, c.x);
        EXPECT_EQ(area.y, c.y);
    }
}

// The GL limit is an argument of the later check and no part of parsing, so both command lines
// parse first and are judged afterwards. The message names the option to change: --size when the
// drawing size was derived from it, --render-size when that was given.
TEST(CaptureOptionsTest, DrawingAboveWhatGlTakesNamesItsOption) {
    CaptureOptions wide, drawn;
    std::string error;
    ASSERT_TRUE(capture::ParseCaptureOptions({"--size", "2160p"}, &wide, &error));
    ASSERT_TRUE(capture::ParseCaptureOptions({"--render-size", "9000x6750"}, &drawn, &error));
    EXPECT_EQ(capture::RenderSizeAboveLimit(wide, 2048),
              "--size: '3840x2160' needs a drawing of 2880x2160, above what this GL draws (2048x2048): "
              "choose a smaller size");
    // One side over the limit is enough: 9000 exceeds 8192 although 6750 does not.
    EXPECT_EQ(capture::RenderSizeAboveLimit(drawn, 8192),
              "--render-size: '9000x6750' is above what this GL draws: an even WxH from 2x2 to 8192x8192");
}

}  // namespace
