// The ffmpeg command lines of the capture: raw RGBA frames arrive on ffmpeg's
// standard input, one after the other, at the size the device reads back.
#pragma once

#include <string>
#include <vector>

namespace capture {

// Where a picture goes when it is scaled into a larger frame with its aspect kept:
// scaled size and offset of its top-left corner, all even for 4:2:0 chroma.
struct PictureFit {
    int width;
    int height;
    int x;
    int y;
};
PictureFit FitInside(int width, int height, int frameWidth, int frameHeight);

struct VideoJob {
    int width = 800;  // of the frames written to ffmpeg
    int height = 600;
    int fps = 60;
    int outputWidth = 800;
    int outputHeight = 600;
    std::string audioPath;  // empty: no soundtrack
    std::string outputPath;  // absolute
};
std::vector<std::string> VideoEncoderArgs(const VideoJob& job);

struct PictureJob {
    int width = 800;
    int height = 600;
    int outputWidth = 800;
    int outputHeight = 600;
    std::string outputPath;  // absolute
};
std::vector<std::string> PngEncoderArgs(const PictureJob& job);

}  // namespace capture
