#include "program/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "d3d10/render_size.h"
#include "program/version.h"

namespace platform {
namespace {

// Larger than any display, small enough that width * height * 4 fits in an int.
constexpr int kMaxSide = 16384;
constexpr double kMaxFps = 1000;
constexpr double kShowSeconds = 120;

bool Fail(const std::string& reason, std::string* error) {
    *error = reason;
    return false;
}

bool ParseSide(const std::string& text, int* side) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kMaxSide) return false;
    *side = value;
    return true;
}

// "WxH", both sides from 1 to kMaxSide.
bool ParseSize(const std::string& text, int* width, int* height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseSide(text.substr(0, x), width) && ParseSide(text.substr(x + 1), height);
}

bool ParseNumber(const std::string& text, double low, double high, double* number) {
    if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < low || value > high) return false;
    *number = value;
    return true;
}

bool ParseFps(const std::string& text, double* fps) { return ParseNumber(text, 0, kMaxFps, fps); }
bool ParseStart(const std::string& text, double* seconds) { return ParseNumber(text, 0, kShowSeconds, seconds); }

// The device reads the variable; a value it would refuse is refused here, with exit code 2.
bool ParseRenderSize(const std::string& text) { return d3d10gl::ParseRenderSize(text).valid; }

const std::string kRenderSizes = "expected native or an even WxH from 2x2 to " +
                                 std::to_string(d3d10gl::kLargestRenderSide) + "x" +
                                 std::to_string(d3d10gl::kLargestRenderSide);

bool SetWindow(const std::string& size, ProgramOptions* options) {
    int width = 0, height = 0;
    if (!ParseSize(size, &width, &height)) return false;
    options->windowed = true;
    options->windowWidth = width;
    options->windowHeight = height;
    return true;
}

// A setting has no error path: a bad variable is warned about and the show
// runs as without it, as the device does with SHOW_RENDER_SIZE, which it
// reads itself.
void ReadEnvironment(const EnvironmentLookup& environment, ProgramOptions* options) {
    auto warn = [options](const char* name, const std::string& value, const char* wanted) {
        options->warnings.push_back(std::string(name) + "=" + value + " is not " + wanted + "; ignored");
    };
    if (const char* value = environment("SHOW_WINDOW"); value && *value) {
        const std::string text = value;
        if (text == "1") {
            options->windowed = true;
        } else if (text != "0" && !SetWindow(text, options)) {
            warn("SHOW_WINDOW", text, "WxH, 1 (800x600) or 0");
        }
    }
    if (const char* value = environment("SHOW_FPS"); value && *value) {
        if (!ParseFps(value, &options->fps)) warn("SHOW_FPS", value, "a number of frames a second, 0 to 1000");
    }
    if (const char* value = environment("SHOW_START"); value && *value) {
        if (!ParseStart(value, &options->startSeconds)) warn("SHOW_START", value, "a show time in seconds, 0 to 120");
    }
}

}  // namespace

bool ParseProgramOptions(const std::vector<std::string>& args, const EnvironmentLookup& environment,
                         ProgramOptions* options, std::string* error) {
    *options = ProgramOptions();
    ReadEnvironment(environment, options);
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        // --name=value or --name value; --window's size is optional.
        if (const size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasValue = true;
        }
        auto takeValue = [&](bool optional) {
            if (hasValue) return true;
            if (i + 1 >= args.size()) return false;
            const std::string& next = args[i + 1];
            if (optional && (next.empty() || next[0] < '0' || next[0] > '9')) return false;
            value = args[++i];
            return true;
        };
        if (name == "--help" || name == "-h") {
            if (hasValue) return Fail(name + " takes no value", error);
            options->help = true;
        } else if (name == "--version") {
            if (hasValue) return Fail(name + " takes no value", error);
            options->version = true;
        } else if (name == "--window") {
            if (!takeValue(true)) {
                options->windowed = true;
                options->windowWidth = 800;
                options->windowHeight = 600;
            } else if (!SetWindow(value, options)) {
                return Fail("--window " + value + ": expected WxH, such as 1024x768", error);
            }
        } else if (name == "--fps") {
            if (!takeValue(false)) return Fail("--fps needs a number of frames a second", error);
            if (!ParseFps(value, &options->fps))
                return Fail("--fps " + value + ": expected frames a second, 0 to 1000", error);
        } else if (name == "--start") {
            if (!takeValue(false)) return Fail("--start needs a show time in seconds", error);
            if (!ParseStart(value, &options->startSeconds))
                return Fail("--start " + value + ": expected a show time in seconds, 0 to 120", error);
        } else if (name == "--render-size") {
            if (!takeValue(false)) return Fail("--render-size needs WxH or native", error);
            if (!ParseRenderSize(value)) return Fail("--render-size " + value + ": " + kRenderSizes, error);
            options->renderSize = value;
        } else {
            *error = "unknown option: " + args[i];
            return false;
        }
    }
    return true;
}

std::string UsageText() {
    return "Usage: show [OPTION]...\n"
           "A self-running real-time 3D show: two minutes, three scenes, with music.\n"
           "It covers the display; Esc asks whether to quit.\n"
           "\n"
           "  --window [WxH]            play in a normal window of that size (800x600)\n"
           "  --fps N                   present at most N frames a second (default 60, the\n"
           "                            pace of show-capture's videos; 0: no cap)\n"
           "  --start S                 start at show time S seconds (0 to 120)\n"
           "  --render-size WxH|native  draw with that many pixels (even sides), or with\n"
           "                            the largest 4:3 area the display holds\n"
           "  --help                    print this and exit\n"
           "  --version                 print the version and exit\n"
           "\n"
           "Each option can also be set in the environment, the command line winning:\n"
           "  SHOW_WINDOW=WxH|1|0  SHOW_FPS=N  SHOW_START=S  SHOW_RENDER_SIZE=WxH|native\n"
           "\n"
           "Without a display, record the show to a video instead:\n"
           "  show-capture --output show.mp4\n";
}

std::string VersionText() { return "show " SHOW_VERSION "\n"; }

}  // namespace platform
