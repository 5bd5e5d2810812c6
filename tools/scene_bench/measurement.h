// Frame windows, the figures measured in them and the file that carries them
// from a measuring child process back to the bench.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene_content.h"

namespace scene_bench {

// The frames measured around one show time on the stepped clock: frame n
// shows n / fps seconds. One frame before them starts the clock, one after
// them is counted (fragments), read back and taken apart.
struct FrameWindow {
    double showTime = 0;
    int64_t firstFrame = 0;  // first timed frame
    int frames = 0;          // timed frames
    int64_t WarmFrame() const { return firstFrame - 1; }
    int64_t SampleFrame() const { return firstFrame + frames; }
};

// Windows centred on `times` (ascending), or false with a reason when one
// leaves its scene, reaches frame 0 or overlaps the next.
bool MakeWindows(const std::vector<double>& times, int frames, int fps, std::vector<FrameWindow>* windows,
                 std::string* error);

// "first", "second", "finale" or "none" by the show's scene windows.
const char* SceneName(double showTime);

double Median(std::vector<double> values);

// Median of a[i] / b[i] over the pairs (the shorter list decides); 0 when empty.
// Pairs measured one right after the other keep a load that comes and goes
// out of the ratio.
double MedianRatio(const std::vector<double>& a, const std::vector<double>& b);

// What one window measured, in the show or in the reference.
struct WindowFigures {
    double showTime = 0;
    std::vector<double> frameMs;  // one per timed frame
    // Medians per frame of the device's counters (the reference counts its own calls).
    double glCalls = 0, draws = 0, stateChanges = 0, bufferUploads = 0;
    uint64_t fragments = 0;  // samples passed in the sample frame
    int width = 0, height = 0;
    std::vector<uint8_t> picture;  // RGBA, top row first, of the sample frame
    SceneContent content;          // the sample frame's scene (the show's side only)
};

// One run of the show: its windows, and the minimal program's frames drawn
// between the show's, each the content of the show frame just before it.
struct RunFigures {
    std::string renderer;        // GL_RENDERER
    uint64_t blitFragments = 0;  // what a Present-sized blit adds to a sample count
    std::vector<WindowFigures> windows;
    std::vector<WindowFigures> reference;  // one per window
};

bool WriteRunFigures(const std::string& path, const RunFigures& figures, std::string* error);
bool ReadRunFigures(const std::string& path, RunFigures* figures, std::string* error);

// How far two RGBA pictures of one size are apart: mean absolute difference
// over the colour channels (0..255) and the share of pixels lit (any colour
// channel above 8) in each.
struct PictureDifference {
    double meanAbsolute = 0;
    double litShareA = 0, litShareB = 0;
};
bool ComparePictures(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int height,
                     PictureDifference* difference);

}  // namespace scene_bench
