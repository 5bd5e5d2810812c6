// Command line of show-capture.
#pragma once

#include <string>
#include <vector>

namespace capture {

struct CaptureOptions {
    bool help = false;
    bool version = false;
    std::string output = "show.mp4";
    int fps = 60;
    int width = 800;  // size of the recorded picture
    int height = 600;
    int renderWidth = 0;  // size the show is drawn at; 0: the 4:3 area of the picture
    int renderHeight = 0;
    double seconds = 0;            // 0: until the show ends itself
    double fromSeconds = 0;        // show time the recording starts at
    int jobs = 0;                  // processes that record parts of the show; 0: by the cores (AutomaticJobs)
    std::vector<double> framesAt;  // show times to save as PNG, ascending, no repeats
    std::string pngDir = ".";
    bool directReadBack = false;  // read each frame at its present, waiting for it
    double frameTimeout = 60;     // seconds one frame may take before the capture gives up

    bool WritesPngs() const { return !framesAt.empty(); }
};

// False with a one-line reason on a bad command line. `args` excludes argv[0].
bool ParseCaptureOptions(const std::vector<std::string>& args, CaptureOptions* options, std::string* error);

std::string UsageText();
std::string VersionText();  // "show-capture 1.0.0\n"

// Sizes of the recorded picture, and of the drawing. The drawing is also held
// to what GL allows, known only once GL is asked (GlSizeLimit).
constexpr int kMinWidth = 320, kMinHeight = 240, kMaxWidth = 3840, kMaxHeight = 2160;

// The size the show is drawn at: `--render-size`, else the 4:3 area of the
// picture (1440x1080 in 1920x1080), even where the picture's size is not a
// multiple of four by three.
void RenderSizeOf(const CaptureOptions& options, int* width, int* height);

// The line for a drawing that GL cannot hold: names the option it came from
// (--render-size, else --size) and the sizes this GL takes.
std::string RenderSizeAboveLimit(const CaptureOptions& options, int glLimit);

}  // namespace capture
