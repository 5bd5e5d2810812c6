// The show's command line and the environment variables beside its options.
#pragma once

#include <string>
#include <vector>

#include "program/option_table.h"

namespace platform {

struct ProgramOptions {
    bool help = false;
    bool version = false;
    bool windowed = false;  // a normal window instead of covering the display
    int windowWidth = 800;
    int windowHeight = 600;
    // Presents per second at most; 0: no cap. The cameras step once a frame,
    // so 60, the capture's pace, plays the show as its recordings do.
    double fps = 60;
    double startSeconds = 0;            // show time to start at, 0 to 120
    std::string renderSize;             // "native" or "WxH", from --render-size or SHOW_RENDER_SIZE; empty: the default
    std::vector<std::string> warnings;  // one line for each variable that was ignored
};

// The environment (SHOW_WINDOW, SHOW_FPS, SHOW_START, SHOW_RENDER_SIZE) first,
// then the command line over it. False with a one-line reason on a bad
// option; a bad variable is a warning. `args` excludes argv[0].
bool ParseProgramOptions(const std::vector<std::string>& args, const EnvironmentLookup& environment,
                         ProgramOptions* options, std::string* error);

std::string UsageText();
std::string VersionText();

}  // namespace platform
