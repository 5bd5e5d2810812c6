/*
 * Defines the show's options as a table whose rules write straight into a ProgramOptions, and
 * leaves the parsing to ParseOptions. Each row pairs its names and help with a rule that returns
 * "" once it has stored a value, or else the reason for refusing it. The same table gives the
 * usage text, so the help and the parser cannot drift apart. ParseProgramOptions starts from the
 * defaults, then lets the variables and the command line write over them.
 */
#include "program/options.h"

#include "d3d10/render_size.h"
#include "program/option_values.h"

namespace platform {
namespace {

constexpr double kMaxFps = 1000;
constexpr double kShowSeconds = 120;

// The rules are worded to follow the value in a message: "--fps: 'abc' is not a number of frames a
// second: ...".
const std::string kFpsRule = "is not a number of frames a second: 0 (no cap) or 1 to 1000";
const std::string kRenderSizeRule = "is not native nor an even WxH from 2x2 to " +
                                    std::to_string(d3d10gl::kLargestRenderSide) + "x" +
                                    std::to_string(d3d10gl::kLargestRenderSide);

// 0, or a rate a person means: below one frame a second the window would
// wait too long between its answers, and tiny periods overflow the pacer.
bool ParseFps(const std::string& text, double* fps) {
    double value = 0;
    // 0 and 1 pass, 0.5 does not. `fps` is written only on success, so a bad SHOW_FPS leaves the
    // default of 60.
    if (!ParseNumber(text, 0, kMaxFps, &value) || (value != 0 && value < 1)) return false;
    *fps = value;
    return true;
}

// The rules keep `o`, so the table must not be used after that object is gone.
OptionTable Table(ProgramOptions* o) {
    const auto window = [o](const std::string& size) {
        if (size.empty()) {
            // Set again rather than left alone: after SHOW_WINDOW=640x480, a bare --window must
            // give 800x600.
            o->windowWidth = 800;
            o->windowHeight = 600;
        } else if (!ParseWxH(size, &o->windowWidth, &o->windowHeight)) {
            return false;
        }
        o->windowed = true;
        return true;
    };
    OptionTable table;
    table.program = "show";
    table.synopsis = "[OPTION]...";
    table.about =
        "A self-running real-time 3D show: two minutes, three scenes, with music.\n"
        "It covers the display; Esc asks whether to quit.\n";
    table.footer =
        "Without a display, record the show to a video instead:\n"
        "  show-capture --output show.mp4\n";
    table.options = {
        Option{"--window", "[WxH]", "play in a normal window of that size (800x600)",
               [window](const std::string& v) { return window(v) ? "" : "is not WxH, such as 1024x768"; }}
            .Variable("SHOW_WINDOW", "WxH|1|0",
                      [window](const std::string& v) -> std::string {
                          // 0 changes nothing, and `windowed` is still false here, since variables
                          // are read before the command line's values.
                          if (v == "0") return "";
                          if (v == "1") {
                              window("");
                              return "";
                          }
                          return window(v) ? "" : "is not WxH, 1 (800x600) or 0";
                      }),
        Option{"--fps", "N",
               "present at most N frames a second (default 60, the\n"
               "pace of show-capture's videos; 0: no cap)",
               [o](const std::string& v) { return ParseFps(v, &o->fps) ? "" : kFpsRule; }}
            .Variable("SHOW_FPS"),
        Option{"--start", "S", "start at show time S seconds, 0 to 120 (default 0)",
               [o](const std::string& v) {
                   return ParseNumber(v, 0, kShowSeconds, &o->startSeconds) ? ""
                                                                            : "is not a show time in seconds, 0 to 120";
               }}
            .Variable("SHOW_START"),
        Option{"--render-size", "WxH|native",
               "draw with that many pixels (even sides), or with\n"
               "the largest 4:3 area the display holds",
               [o](const std::string& v) {
                   // Only checked here; what is stored is the text itself, not the parsed size.
                   if (!d3d10gl::ParseRenderSize(v).valid) return kRenderSizeRule;
                   o->renderSize = v;
                   return std::string();
               }}
            .Variable("SHOW_RENDER_SIZE"),
        Flag("-h,--help", "print this and exit", &o->help),
        Flag("--version", "print the version and exit", &o->version),
    };
    return table;
}

}  // namespace

bool ParseProgramOptions(const std::vector<std::string>& args, const EnvironmentLookup& environment,
                         ProgramOptions* options, std::string* error) {
    *options = ProgramOptions();
    // The warnings go into the same object that the rules fill, which is why it is reset before
    // this call and not after.
    return ParseOptions(Table(options), args, environment, &options->warnings, error);
}

std::string UsageText() {
    // The rows need an object to point at, but printing the help runs none of their rules.
    ProgramOptions unused;
    return UsageOf(Table(&unused));
}

std::string VersionText() { return VersionLine("show"); }

}  // namespace platform
