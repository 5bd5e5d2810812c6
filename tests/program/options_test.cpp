/*
 * Feeds the option parser literal argument lists and a made-up environment, then checks the
 * options, warnings and error text that come back. Tables of rows drive most tests, and their
 * loops go through one helper that stands a map in for the process environment. The two sources
 * fail differently: a bad variable still parses, with one warning and the default kept, while a
 * bad argument makes the parse return false with a one-line reason. The remaining tests check the
 * usage and version texts.
 */
#include "program/options.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::ProgramOptions;
using Environment = std::map<std::string, std::string>;

// The lookup hands back nullptr for a name the map lacks and an empty string for one set to
// nothing, so the parser sees the two apart, as it would with getenv. The pointers lead into the
// map's own strings, so the map must stay alive and unchanged during the call.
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

// Builds an expected value from the defaults, so a row states just the fields that differ from
// them. The parameter is a plain function pointer: the lambdas in the tables convert to it because
// they capture nothing.
ProgramOptions With(void (*change)(ProgramOptions&)) {
    ProgramOptions o;
    change(o);
    return o;
}

// Leaves out the warnings, which callers check for themselves. A field added to ProgramOptions
// needs a line here too, or the tables will not notice when it is wrong.
void ExpectSame(const ProgramOptions& expected, const ProgramOptions& got) {
    EXPECT_EQ(expected.help, got.help);
    EXPECT_EQ(expected.version, got.version);
    EXPECT_EQ(expected.windowed, got.windowed);
    EXPECT_EQ(expected.windowWidth, got.windowWidth);
    EXPECT_EQ(expected.windowHeight, got.windowHeight);
    EXPECT_DOUBLE_EQ(expected.fps, got.fps);
    EXPECT_DOUBLE_EQ(expected.startSeconds, got.startSeconds);
    EXPECT_EQ(expected.renderSize, got.renderSize);
}

// The arguments start at the first option, with no program name in front: a stray word is refused,
// as the row with "extra" further down shows.
struct GoodCase {
    const char* name;
    std::vector<std::string> args;
    Environment environment;
    ProgramOptions expected;
};

TEST(ProgramOptionsTest, ReadsGoodCommandLinesAndEnvironments) {
    // Zero means different things here: SHOW_WINDOW=0 leaves the window off, as if unset, while
    // SHOW_FPS=0 is a real value that lifts the cap.
    const GoodCase cases[] = {
        {"nothing: cover the display at the capture's pace", {}, {}, With([](ProgramOptions& o) {
             // Written out so that this row pins the defaults themselves; rows that leave these
             // fields alone would follow a changed default without failing.
             o.fps = 60;
             o.startSeconds = 0;
         })},
        {"no cap", {"--fps", "0"}, {}, With([](ProgramOptions& o) { o.fps = 0; })},
        {"no cap from the environment", {}, {{"SHOW_FPS", "0"}}, With([](ProgramOptions& o) { o.fps = 0; })},
        {"slowest and fastest caps", {"--fps", "1", "--fps=1000"}, {}, With([](ProgramOptions& o) { o.fps = 1000; })},
        {"slowest cap", {"--fps", "1.0"}, {}, With([](ProgramOptions& o) { o.fps = 1; })},
        {"start", {"--start", "80.5"}, {}, With([](ProgramOptions& o) { o.startSeconds = 80.5; })},
        {"start at either end", {"--start=120"}, {{"SHOW_START", "0"}}, With([](ProgramOptions& o) {
             // Both ends of the range are tried at once: 120 wins as the option, and SHOW_START=0
             // must pass without a warning.
             o.startSeconds = 120;
         })},
        {"start from the environment", {}, {{"SHOW_START", "40"}}, With([](ProgramOptions& o) {
             o.startSeconds = 40;
         })},
        {"the last value wins", {"--window", "640x480", "--window"}, {}, With([](ProgramOptions& o) {
             // The later bare --window also drops the size given before it: width and height are
             // back at their defaults, not 640 and 480.
             o.windowed = true;
         })},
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
             // The size is optional, so the parser must see that "--fps" is the next option and
             // not a malformed size.
             o.windowed = true;
             o.fps = 60;
         })},
        {"fractional fps", {"--fps=59.94"}, {}, With([](ProgramOptions& o) { o.fps = 59.94; })},
        {"render sizes", {"--render-size", "1600x1200"}, {}, With([](ProgramOptions& o) {
             o.renderSize = "1600x1200";
         })},
        {"native render size", {"--render-size=native"}, {}, With([](ProgramOptions& o) { o.renderSize = "native"; })},
        // SHOW_RENDER_SIZE is checked here; the device reads what the show sets.
        {"environment alone",
         {},
         {{"SHOW_WINDOW", "1024x768"}, {"SHOW_FPS", "30"}, {"SHOW_RENDER_SIZE", "native"}},
         With([](ProgramOptions& o) {
             o.windowed = true;
             o.windowWidth = 1024;
             o.windowHeight = 768;
             o.fps = 30;
             o.renderSize = "native";
         })},
        {"--render-size over SHOW_RENDER_SIZE",
         {"--render-size", "1600x1200"},
         {{"SHOW_RENDER_SIZE", "native"}},
         With([](ProgramOptions& o) { o.renderSize = "1600x1200"; })},
        {"SHOW_WINDOW=1 is the default size", {}, {{"SHOW_WINDOW", "1"}}, With([](ProgramOptions& o) {
             o.windowed = true;
         })},
        {"empty or 0 variables change nothing",
         {},
         {{"SHOW_WINDOW", "0"}, {"SHOW_FPS", ""}, {"SHOW_RENDER_SIZE", ""}},
         ProgramOptions{}},
        {"the command line wins over the environment",
         {"--fps", "0", "--window", "640x480"},
         {{"SHOW_FPS", "60"}, {"SHOW_WINDOW", "1024x768"}},
         With([](ProgramOptions& o) {
             o.windowed = true;
             o.windowWidth = 640;
             o.windowHeight = 480;
             // An explicit 0 must beat SHOW_FPS=60; treating 0 as "not given" would let the
             // variable through.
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
        // The streamed text is evaluated just when the check fails, and then there is a warning,
        // so front() does not run on an empty vector.
        EXPECT_TRUE(got.warnings.empty()) << got.warnings.front();
    }
}

struct WarnedCase {
    Environment environment;
    std::vector<std::string> args;
    ProgramOptions expected;  // as if the bad variable were unset
    // Text the warning must contain, variable and value together; it also labels the row in a
    // failure.
    const char* warningNames;
};

TEST(ProgramOptionsTest, ABadVariableIsWarnedAboutAndIgnored) {
    // A rate is 0 or from 1 to 1000, so 0.5 and 1000.5 fall just outside; a start runs from 0 to
    // 120, so -1 and 121 do. The rows that also pass an option expect the warning even though the
    // option replaces the bad value.
    const WarnedCase cases[] = {
        {{{"SHOW_WINDOW", "yes"}}, {}, ProgramOptions{}, "SHOW_WINDOW=yes"},
        {{{"SHOW_WINDOW", "640x0"}}, {}, ProgramOptions{}, "SHOW_WINDOW=640x0"},
        {{{"SHOW_FPS", "sixty"}}, {}, ProgramOptions{}, "SHOW_FPS=sixty"},
        {{{"SHOW_FPS", "-1"}}, {}, ProgramOptions{}, "SHOW_FPS=-1"},
        // The good one of two still counts; an option still applies.
        {{{"SHOW_FPS", "2000"}, {"SHOW_WINDOW", "1"}},
         {},
         With([](ProgramOptions& o) { o.windowed = true; }),
         "SHOW_FPS=2000"},
        {{{"SHOW_FPS", "fast"}}, {"--fps", "30"}, With([](ProgramOptions& o) { o.fps = 30; }), "SHOW_FPS=fast"},
        // Rates no one means: the pacer would wait minutes or overflow.
        {{{"SHOW_FPS", "0.001"}}, {}, ProgramOptions{}, "SHOW_FPS=0.001"},
        {{{"SHOW_FPS", "1e-300"}}, {}, ProgramOptions{}, "SHOW_FPS=1e-300"},
        {{{"SHOW_FPS", "0.5"}}, {}, ProgramOptions{}, "SHOW_FPS=0.5"},
        {{{"SHOW_FPS", "nan"}}, {}, ProgramOptions{}, "SHOW_FPS=nan"},
        {{{"SHOW_FPS", "inf"}}, {}, ProgramOptions{}, "SHOW_FPS=inf"},
        {{{"SHOW_FPS", "1000.5"}}, {}, ProgramOptions{}, "SHOW_FPS=1000.5"},
        {{{"SHOW_START", "121"}}, {}, ProgramOptions{}, "SHOW_START=121"},
        {{{"SHOW_RENDER_SIZE", "801x600"}}, {}, ProgramOptions{}, "SHOW_RENDER_SIZE=801x600"},
        {{{"SHOW_RENDER_SIZE", "Native"}}, {}, ProgramOptions{}, "SHOW_RENDER_SIZE=Native"},
        {{{"SHOW_START", "-1"}}, {}, ProgramOptions{}, "SHOW_START=-1"},
        {{{"SHOW_START", "soon"}},
         {"--start", "12"},
         With([](ProgramOptions& o) { o.startSeconds = 12; }),
         "SHOW_START=soon"},
    };
    for (const WarnedCase& c : cases) {
        SCOPED_TRACE(c.warningNames);
        ProgramOptions got;
        std::string error;
        ASSERT_TRUE(Parse(c.args, c.environment, &got, &error)) << error;
        ExpectSame(c.expected, got);
        // Fatal, because the next lines index the first warning.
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
    // Some rows catch what a plain strtod and a range check would let through: "-0" compares equal
    // to the allowed 0, "0x3c" reads as 60, and "60fps" starts with a good number. 0.999 and
    // 1000.001 sit just outside the limits.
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
        // Rates no one means: Esc would wait minutes for an answer, or the period overflows.
        {{"--fps", "0.001"}, {}, "0.001"},
        {{"--fps", "1e-300"}, {}, "1e-300"},
        {{"--fps", "0.999"}, {}, "0.999"},
        {{"--fps", "1000.001"}, {}, "1000.001"},
        {{"--fps", "-0"}, {}, "-0"},
        {{"--fps", "0x3c"}, {}, "0x3c"},
        {{"--fps", "1", "--fps", "0.5"}, {}, "0.5"},
        {{"--fps", "0.5", "--fps", "1"}, {}, "0.5"},  // every value is checked, not the last alone
        {{"--start"}, {}, "--start"},
        {{"--start", "120.5"}, {}, "120.5"},
        {{"--start", "-3"}, {}, "-3"},
        {{"--start", "nan"}, {}, "nan"},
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
        // These rows have no name, so the joined arguments label a failure.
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
    // "default 60" repeats the rate pinned by the first row of the good cases, so a new default
    // means changing both tests and the usage text.
    for (const char* word :
         {"--help", "--version", "--window [WxH]", "--fps N", "--start S", "--render-size WxH|native", "SHOW_WINDOW",
          "SHOW_FPS", "SHOW_START", "SHOW_RENDER_SIZE", "show-capture --output show.mp4", "default 60"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

// A value of 120 KB, or one with bytes that are not UTF-8, is echoed cut
// and escaped, in options and variables alike.
TEST(ProgramOptionsTest, EchoesAMalformedValueCutAndEscaped) {
    // 122,880 digits, of which an echo keeps 60 and then adds three dots.
    const std::string huge(120 * 1024, '7');
    const std::string shown = std::string(60, '7') + "...";
    struct EchoCase {
        const char* name;
        std::vector<std::string> args;
        Environment environment;
        std::string expected;  // in the error, else in the one warning
    };
    // For an unknown option the two dashes count towards the 60 characters, hence 58 sevens after
    // them. In the byte row, \xff can start no UTF-8 sequence and \xc3 lacks its second byte,
    // since "(" is not a continuation, so both are escaped. That literal is split because a hex
    // escape takes in as many hex digits as follow: "\xff0" would be one escape. The two bytes of
    // \xc3\xb6 form a valid character and stay.
    const EchoCase cases[] = {
        {"huge --fps", {"--fps", huge}, {}, "--fps: '" + shown + "' is not"},
        {"huge --window", {"--window=" + huge + "x1"}, {}, "--window: '" + shown + "' is not"},
        {"huge unknown option", {"--" + huge}, {}, "unknown option --" + std::string(58, '7') + "..."},
        {"huge stray argument", {huge}, {}, "unexpected argument " + shown},
        {"huge SHOW_FPS", {}, {{"SHOW_FPS", huge}}, "SHOW_FPS=" + shown + " is not"},
        {"huge SHOW_WINDOW", {}, {{"SHOW_WINDOW", huge}}, "SHOW_WINDOW=" + shown + " is not"},
        {"huge SHOW_RENDER_SIZE", {}, {{"SHOW_RENDER_SIZE", huge}}, "SHOW_RENDER_SIZE=" + shown + " is not"},
        {"bytes that are not UTF-8",
         {"--render-size",
          "8\xff"
          "0x6\xc3("},
         {},
         "'8\\xFF0x6\\xC3(' is not"},
        {"a control character", {"--fps", "6\n0"}, {}, "'6\\x0A0' is not"},
        {"UTF-8 stays as it is", {"--start", "zw\xc3\xb6lf"}, {}, "'zw\xc3\xb6lf' is not"},
        {"invalid bytes in a variable", {}, {{"SHOW_START", "\xe2\x82"}}, "SHOW_START=\\xE2\\x82 is not"},
    };
    for (const EchoCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions got;
        std::string error;
        const bool ok = Parse(c.args, c.environment, &got, &error);
        // A parse that succeeds without a warning gives an empty line, which fails the search
        // below instead of indexing an empty vector.
        const std::string line = ok ? (got.warnings.empty() ? "" : got.warnings[0]) : error;
        // Rows with arguments carry the bad value there and must be refused; rows without carry it
        // in a variable and must still parse.
        EXPECT_EQ(ok, c.args.empty());
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
        EXPECT_LT(line.size(), 200u);
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
}

TEST(ProgramOptionsTest, VersionIsTheProjectsOwn) {
    const std::string version = platform::VersionText();
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(version.rfind("show ", 0), 0u) << version;
    // Any digit will do, so a new version number does not break the test.
    EXPECT_NE(version.find_first_of("0123456789"), std::string::npos) << version;
    EXPECT_EQ(version.back(), '\n');
}

}  // namespace
