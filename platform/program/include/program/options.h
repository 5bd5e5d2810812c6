// The show's command line and the environment variables beside its options.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ProgramOptions {
    bool help = false;
    bool version = false;
    bool windowed = false;  // a normal window instead of covering the display
    int windowWidth = 800;
    int windowHeight = 600;
    double fps = 0;          // presents per second at most; 0: no cap
    std::string renderSize;  // from --render-size: "native" or "WxH"; empty: SHOW_RENDER_SIZE or the default
    std::vector<std::string> warnings;  // one line for each variable that was ignored
};

// Reads a variable of the environment; null when it is unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The environment (SHOW_WINDOW, SHOW_FPS) first, then the command line over
// it; the device reads SHOW_RENDER_SIZE itself. False with a one-line reason
// on a bad option; a bad variable is a warning. `args` excludes argv[0].
bool ParseProgramOptions(const std::vector<std::string>& args, const EnvironmentLookup& environment,
                         ProgramOptions* options, std::string* error);

std::string UsageText();
std::string VersionText();

}  // namespace platform
