/*
 * Turns the command line of the scene benchmark into a BenchOptions and holds its usage text.
 * Arguments are walked once from left to right, each option except help taking the argument after
 * it as its value. Numbers go through two strict helpers that yield nothing unless the whole text
 * is a number, so the parser can quote the offending text in its message. The first bad argument
 * ends the parse with an error, and the caller's options are written only when everything was
 * accepted.
 */
#include "bench_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "d3d10/tools.h"

namespace scene_bench {
namespace {

std::optional<double> ParseNumber(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "12s". It also reads "inf" and "nan", which only isfinite keeps out.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Both bounds are inclusive. A number too large for int comes back as an error from from_chars, so
// it is refused rather than wrapped.
std::optional<int> ParseWhole(const std::string& text, int low, int high) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace

bool ParseBenchOptions(const std::vector<std::string>& args, BenchOptions* options, std::string* error) {
    BenchOptions parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            // Parsing goes on after help, so a bad argument later in the line still makes the call
            // fail.
            parsed.help = true;
            continue;
        }
        const bool known = name == "--at" || name == "--frames" || name == "--fps" || name == "--pictures" ||
                           name == "--render-size" || name == "--measure-show";
        if (!known) {
            *error = (name.rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ") + name;
            return false;
        }
        if (i + 1 >= args.size()) {
            *error = name + " needs a value";
            return false;
        }
        // Whatever follows is the value, even if it starts with a dash: "--pictures --fps" names a
        // directory "--fps".
        const std::string& v = args[++i];
        if (name == "--at") {
            // A list replaces the times held so far, so the last --at wins.
            parsed.times.clear();
            size_t start = 0;
            while (true) {
                const size_t comma = v.find(',', start);
                // An empty item, as in "12,,60" or after the comma of "12,", reaches ParseNumber
                // as empty text and is refused.
                const std::string item = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                std::optional<double> t = ParseNumber(item);
                if (!t || *t <= 0 || *t >= 120) {
                    *error = "--at: '" + item + "' is not a show time between 0 and 120 seconds";
                    return false;
                }
                parsed.times.push_back(*t);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            // unique drops only neighbouring equals, so the sort must come first: "60,12,60"
            // becomes 12, 60, 60 and then 12, 60.
            std::sort(parsed.times.begin(), parsed.times.end());
            parsed.times.erase(std::unique(parsed.times.begin(), parsed.times.end()), parsed.times.end());
        } else if (name == "--frames" || name == "--fps") {
            // The upper bounds are repeated in the message below; change both together.
            std::optional<int> n = name == "--frames" ? ParseWhole(v, 1, 10000) : ParseWhole(v, 1, 240);
            if (!n) {
                *error = name + ": '" + v + "' is not a whole number from 1 to " + (name == "--frames" ? "10000" : "240");
                return false;
            }
            (name == "--frames" ? parsed.frames : parsed.fps) = *n;
        } else if (name == "--render-size") {
            const d3d10gl::RenderSizeText size = d3d10gl::ParseRenderSize(v);
            if (!size.valid || size.native) {
                *error = "--render-size: '" + v + "' is not an even WxH from 2x2 to 16384x16384";
                return false;
            }
            parsed.renderWidth = size.size.width;
            parsed.renderHeight = size.size.height;
        } else if (name == "--pictures") {
            parsed.picturesDir = v;
        } else {
            // Only --measure-show is left here, because unknown names were turned away above. A
            // new option needs its own branch as well as a place in that check.
            parsed.measureShow = v;
        }
    }
    *options = parsed;
    return true;
}

// The defaults quoted in the text are not derived from BenchOptions, so a changed default must be
// edited here too.
const char* BenchUsage() {
    return "usage: show-bench-scenes [--at T,T,...] [--frames N] [--fps N] [--render-size WxH]\n"
           "                         [--pictures DIR]\n"
           "\n"
           "Runs the show offscreen on the stepped clock, twice: with draw merging (the default)\n"
           "and with SHOW_DRAW_MERGING=0. Around each show time T it times N frames, with a\n"
           "glFinish per frame, and reads the device's counters; after each of them a minimal GL\n"
           "program draws the same frame with the fewest calls, timed the same way. Prints the\n"
           "medians as a table.\n"
           "\n"
           "  --at T,T,...   show seconds, one window each (default 12,60,100)\n"
           "  --frames N     timed frames per window (default 120)\n"
           "  --fps N        frames per show second of the stepped clock (default 60)\n"
           "  --render-size WxH  the size both draw at (default 800x600, the show's own); the\n"
           "                 window stays 800 x 600, so larger sizes are filtered down as\n"
           "                 Present does\n"
           "  --pictures DIR writes each window's frame from the show and from the minimal\n"
           "                 program as PPM files, to compare by eye\n"
           "\n"
           "Threads are Mesa's: LP_NUM_THREADS=2 taskset -c 0,1 show-bench-scenes for 2 cores.\n";
}

}  // namespace scene_bench
