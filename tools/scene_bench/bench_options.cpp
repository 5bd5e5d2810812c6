/*
 * Turns the bench's arguments into a BenchOptions by way of a table whose entries check a value
 * and store it. The same table builder serves ParseBenchOptions and BenchUsage, so the options
 * accepted and the help text come from one place. The entries write through a pointer to the
 * options, which must therefore outlive the table.
 */
#include "bench_options.h"

#include "d3d10/tools.h"
#include "program/option_table.h"
#include "program/option_values.h"

namespace scene_bench {
namespace {

// Each handler returns an empty string when it took the value, or else a phrase saying what is
// wrong with it.
platform::OptionTable Table(BenchOptions* o) {
    platform::OptionTable table;
    table.program = "show-bench-scenes";
    table.synopsis = "[OPTION]...";
    table.about =
        "Runs the show offscreen on the stepped clock, twice: with draw merging (the default)\n"
        "and with SHOW_DRAW_MERGING=0. Around each show time T it times N frames, with a\n"
        "glFinish per frame, and reads the device's counters; after each of them a minimal GL\n"
        "program draws the same frame with the fewest calls, timed the same way. Prints the\n"
        "medians as a table.\n";
    table.footer = "Threads are Mesa's: LP_NUM_THREADS=2 taskset -c 0,1 show-bench-scenes for 2 cores.\n";
    table.options = {
        {"--at", "T,T,...", "show seconds, one window each (default 12,60,100)",
         [o](const std::string& v) {
             return platform::ParseTimeList(
                 v,
                 [](const std::string& item, double* t) {
                     // The strict tests shut out 0 and 120 themselves. A time of 40 passes here
                     // but lies on a scene boundary, so MakeWindows refuses it.
                     return platform::ParseNumber(item, 0, 120, t) && *t > 0 && *t < 120;
                 },
                 "a show time between 0 and 120 seconds", &o->times);
         }},
        {"--frames", "N", "timed frames per window, 1 to 10000 (default 120)",
         [o](const std::string& v) {
             // Only the number's range is checked: 10000 frames at 60 fps last about 167 s, which
             // MakeWindows refuses because a scene has 40.
             return platform::ParseWhole(v, 1, 10000, &o->frames) ? "" : "is not a whole number from 1 to 10000";
         }},
        {"--fps", "N", "frames per show second of the stepped clock, 1 to 240\n(default 60)",
         [o](const std::string& v) {
             return platform::ParseWhole(v, 1, 240, &o->fps) ? "" : "is not a whole number from 1 to 240";
         }},
        {"--render-size", "WxH",
         "the size both draw at (default 800x600, the show's own);\n"
         "the window covers the display (1024x768 on SDL's\n"
         "offscreen driver), so a larger size is filtered down as\n"
         "Present does",
         [o](const std::string& v) -> std::string {
             // The lambda names its return type because its returns mix std::string and a literal,
             // which cannot be deduced together. A native size is refused along with invalid ones.
             const d3d10gl::RenderSizeText size = d3d10gl::ParseRenderSize(v);
             if (!size.valid || size.native)
                 return "is not an even WxH from 2x2 to " + std::to_string(d3d10gl::kLargestRenderSide) + "x" +
                        std::to_string(d3d10gl::kLargestRenderSide);
             o->renderWidth = size.size.width;
             o->renderHeight = size.size.height;
             return "";
         }},
        {"--pictures", "DIR",
         "writes each window's frame from the show and from the minimal\n"
         "program as PPM files, to compare by eye",
         [o](const std::string& v) {
             o->picturesDir = v;
             return "";
         }},
        platform::Flag("-h,--help", "print this and exit", &o->help),
        // The bench runs itself as a child for each side: the figures file to write.
        platform::Option{"--measure-show", "FILE", "",
                         [o](const std::string& v) {
                             o->measureShow = v;
                             return "";
                         }}
            .Hidden(),
    };
    return table;
}

}  // namespace

// Parses into a local copy that starts from the defaults, so `options` stays untouched when an
// argument is refused. Warnings are dropped, and --help is only recorded for the caller to act on.
bool ParseBenchOptions(const std::vector<std::string>& args, BenchOptions* options, std::string* error) {
    BenchOptions parsed;
    std::vector<std::string> noWarnings;
    if (!platform::ParseOptions(Table(&parsed), args, nullptr, &noWarnings, error)) return false;
    *options = parsed;
    return true;
}

std::string BenchUsage() {
    // Exists only to give the table's handlers something to point at.
    BenchOptions unused;
    return platform::UsageOf(Table(&unused));
}

}  // namespace scene_bench
