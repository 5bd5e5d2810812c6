// Command line of show-capture.
#pragma once

#include <string>
#include <vector>

namespace capture {

struct CaptureOptions {
    bool help = false;
    std::string output = "show.mp4";
    int fps = 60;
    int width = 800;  // size of the recorded picture
    int height = 600;
    double seconds = 0;  // 0: until the show ends itself
    std::vector<double> framesAt;  // show times to save as PNG, ascending, no repeats
    std::string pngDir = ".";
    bool directReadBack = false;  // read each frame at its present, waiting for it
    double frameTimeout = 60;     // seconds one frame may take before the capture gives up

    bool WritesPngs() const { return !framesAt.empty(); }
};

// False with a one-line reason on a bad command line. `args` excludes argv[0].
bool ParseCaptureOptions(const std::vector<std::string>& args, CaptureOptions* options,
                         std::string* error);

std::string UsageText();

}  // namespace capture
