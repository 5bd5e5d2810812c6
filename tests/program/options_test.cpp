#include "program/options.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::ProgramOptions;
using Environment = std::map<std::string, std::string>;

bool Parse(const std::vector<std::string>& args, const Environment& environment, ProgramOptions* options,
           std::string* error) {
    return platform::ParseProgramOptions(
        args,
        [&environment](const char* name) -> const char* {
            auto it = environment.find(name);
            return it == environment.end() ? nullptr : it->second.c_str();
        },
        options, error);
}

ProgramOptions With(void (*change)(ProgramOptions&)) {
    ProgramOptions o;
    change(o);
    return o;
}

void ExpectSame(const ProgramOptions& expected, const ProgramOptions& got) {
    EXPECT_EQ(expected.help, got.help);
    EXPECT_EQ(expected.version, got.version);
    EXPECT_EQ(expected.windowed, got.windowed);
    EXPECT_EQ(expected.windowWidth, got.windowWidth);
    EXPECT_EQ(expected.windowHeight, got.windowHeight);
    EXPECT_DOUBLE_EQ(expected.fps, got.fps);
    EXPECT_EQ(expected.renderSize, got.renderSize);
}

struct GoodCase {
    const char* name;
    std::vector<std::string> args;
    Environment environment;
    ProgramOptions expected;
};

TEST(ProgramOptionsTest, ReadsGoodCommandLinesAndEnvironments) {
    const GoodCase cases[] = {
        {"nothing: cover the display, no cap", {}, {}, ProgramOptions{}},
        {"help", {"--help"}, {}, With([](ProgramOptions& o) { o.help = true; })},
        {"version", {"--version"}, {}, With([](ProgramOptions& o) { o.version = true; })},
        {"window of the default size", {"--window"}, {}, With([](ProgramOptions& o) { o.windowed = true; })},
        {"window size after a space", {"--window", "640x480"}, {}, With([](ProgramOptions& o) {
             o.windowed = true;
             o.windowWidth = 640;
             o.windowHeight = 480;
         })},
        {"window size after =", {"--window=1920x1080"}, {}, With([](ProgramOptions& o) {
             o.windowed = true;
             o.windowWidth = 1920;
             o.windowHeight = 1080;
         })},
        {"window without a size, then an option", {"--window", "--fps", "60"}, {}, With([](ProgramOptions& o) {
             o.windowed = true;
             o.fps = 60;
         })},
        {"fractional fps", {"--fps=59.94"}, {}, With([](ProgramOptions& o) { o.fps = 59.94; })},
        {"render sizes", {"--render-size", "1600x1200"}, {},
         With([](ProgramOptions& o) { o.renderSize = "1600x1200"; })},
        {"native render size", {"--render-size=native"}, {},
         With([](ProgramOptions& o) { o.renderSize = "native"; })},
        // SHOW_RENDER_SIZE is left to the device, which reads it itself.
        {"environment alone",
         {},
         {{"SHOW_WINDOW", "1024x768"}, {"SHOW_FPS", "30"}, {"SHOW_RENDER_SIZE", "native"}},
         With([](ProgramOptions& o) {
             o.windowed = true;
             o.windowWidth = 1024;
             o.windowHeight = 768;
             o.fps = 30;
         })},
        {"SHOW_WINDOW=1 is the default size", {}, {{"SHOW_WINDOW", "1"}},
         With([](ProgramOptions& o) { o.windowed = true; })},
        {"empty or 0 variables change nothing", {}, {{"SHOW_WINDOW", "0"}, {"SHOW_FPS", ""}, {"SHOW_RENDER_SIZE", ""}},
         ProgramOptions{}},
        {"the command line wins over the environment",
         {"--fps", "0", "--window", "640x480"},
         {{"SHOW_FPS", "60"}, {"SHOW_WINDOW", "1024x768"}},
         With([](ProgramOptions& o) {
             o.windowed = true;
             o.windowWidth = 640;
             o.windowHeight = 480;
             o.fps = 0;
         })},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions got;
        got.fps = -1;  // must be overwritten, even by defaults
        std::string error;
        ASSERT_TRUE(Parse(c.args, c.environment, &got, &error)) << error;
        ExpectSame(c.expected, got);
        EXPECT_TRUE(got.warnings.empty()) << got.warnings.front();
    }
}

struct WarnedCase {
    Environment environment;
    std::vector<std::string> args;
    ProgramOptions expected;  // as if the bad variable were unset
    const char* warningNames;
};

TEST(ProgramOptionsTest, ABadVariableIsWarnedAboutAndIgnored) {
    const WarnedCase cases[] = {
        {{{"SHOW_WINDOW", "yes"}}, {}, ProgramOptions{}, "SHOW_WINDOW=yes"},
        {{{"SHOW_WINDOW", "640x0"}}, {}, ProgramOptions{}, "SHOW_WINDOW=640x0"},
        {{{"SHOW_FPS", "sixty"}}, {}, ProgramOptions{}, "SHOW_FPS=sixty"},
        {{{"SHOW_FPS", "-1"}}, {}, ProgramOptions{}, "SHOW_FPS=-1"},
        // The good one of two still counts; an option still applies.
        {{{"SHOW_FPS", "2000"}, {"SHOW_WINDOW", "1"}}, {}, With([](ProgramOptions& o) { o.windowed = true; }),
         "SHOW_FPS=2000"},
        {{{"SHOW_FPS", "fast"}}, {"--fps", "30"}, With([](ProgramOptions& o) { o.fps = 30; }), "SHOW_FPS=fast"},
    };
    for (const WarnedCase& c : cases) {
        SCOPED_TRACE(c.warningNames);
        ProgramOptions got;
        std::string error;
        ASSERT_TRUE(Parse(c.args, c.environment, &got, &error)) << error;
        ExpectSame(c.expected, got);
        ASSERT_EQ(got.warnings.size(), 1u);
        EXPECT_NE(got.warnings[0].find(c.warningNames), std::string::npos) << got.warnings[0];
        EXPECT_EQ(got.warnings[0].find('\n'), std::string::npos);
    }
}

struct BadCase {
    std::vector<std::string> args;
    Environment environment;
    const char* reasonNames;  // what the one-line reason must mention
};

TEST(ProgramOptionsTest, RefusesBadOptionsWithAReason) {
    const BadCase cases[] = {
        {{"--bogus"}, {}, "--bogus"},
        {{"-x"}, {}, "-x"},
        {{"extra"}, {}, "extra"},
        {{"--window", "640"}, {}, "640"},
        {{"--window", "640x"}, {}, "640x"},
        {{"--window", "0x480"}, {}, "0x480"},
        {{"--window", "640x480x2"}, {}, "640x480x2"},
        {{"--window=-640x480"}, {}, "-640x480"},
        {{"--window", "99999x480"}, {}, "99999x480"},
        {{"--window", "big"}, {}, "big"},
        {{"--fps"}, {}, "--fps"},
        {{"--fps", "fast"}, {}, "fast"},
        {{"--fps", "-60"}, {}, "-60"},
        {{"--fps", "60fps"}, {}, "60fps"},
        {{"--fps", "inf"}, {}, "inf"},
        {{"--fps", "nan"}, {}, "nan"},
        {{"--fps", "1e6"}, {}, "1e6"},
        {{"--render-size"}, {}, "--render-size"},
        {{"--render-size", "huge"}, {}, "huge"},
        {{"--render-size", "800*600"}, {}, "800*600"},
        {{"--render-size", "801x600"}, {}, "801x600"},  // odd: the video encoder halves sides
        {{"--render-size", "0x0"}, {}, "0x0"},
        {{"--render-size", "32768x24576"}, {}, "32768x24576"},
        {{"--help=yes"}, {}, "--help"},
        {{"--version=2"}, {}, "--version"},
        // A good variable does not make up for a bad option.
        {{"--fps", "often"}, {{"SHOW_FPS", "60"}}, "often"},
    };
    for (const BadCase& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line + "(" + c.reasonNames + ")");
        ProgramOptions got;
        std::string error;
        EXPECT_FALSE(Parse(c.args, c.environment, &got, &error));
        EXPECT_NE(error.find(c.reasonNames), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(ProgramOptionsTest, UsageNamesEveryOptionItsVariableAndTheWayToRecord) {
    const std::string usage = platform::UsageText();
    for (const char* word : {"--help", "--version", "--window [WxH]", "--fps N", "--render-size WxH|native",
                             "SHOW_WINDOW", "SHOW_FPS", "SHOW_RENDER_SIZE", "show-capture --output show.mp4"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

TEST(ProgramOptionsTest, VersionIsTheProjectsOwn) {
    const std::string version = platform::VersionText();
    EXPECT_EQ(version.rfind("show ", 0), 0u) << version;
    EXPECT_NE(version.find_first_of("0123456789"), std::string::npos) << version;
    EXPECT_EQ(version.back(), '\n');
}

}  // namespace
