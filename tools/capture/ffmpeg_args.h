// The ffmpeg command lines of the capture. Video frames arrive on ffmpeg's
// standard input as planar YUV 4:2:0 (Yuv420Frame), pictures as raw RGBA, one
// after the other.
#pragma once

#include <string>
#include <vector>

#include "d3d10/pixel_rect.h"

namespace capture {

// Where the show's 4:3 picture goes in a frame: the offset of its top-left
// corner and its size, all even for 4:2:0 chroma.
d3d10gl::PixelRect ShowArea(int frameWidth, int frameHeight);

struct VideoJob {
    int width = 800;  // of the pictures the device reads back
    int height = 600;
    int fps = 60;
    int outputWidth = 800;
    int outputHeight = 600;
    std::string audioPath;   // empty: no soundtrack
    double audioFrom = 0;    // seconds into the soundtrack the video's first frame shows
    std::string outputPath;  // absolute
};

// What the capture sends ffmpeg for a job. A picture the size of the show's
// area is placed in the whole frame by the capture; another is sent alone and
// ffmpeg scales it into the area and adds the bars.
struct VideoInput {
    int width;
    int height;
    int x;  // of the picture in the frames sent
    int y;
    bool scaled;
};
VideoInput VideoInputOf(const VideoJob& job);

std::vector<std::string> VideoEncoderArgs(const VideoJob& job);

// One picture, encoded to PNG on ffmpeg's standard output.
struct PictureJob {
    int width = 800;
    int height = 600;
    int outputWidth = 800;
    int outputHeight = 600;
};
std::vector<std::string> PngEncoderArgs(const PictureJob& job);

// Decodes the first second of a soundtrack the way a video's muxing does,
// writing nothing: it fails where the video would.
std::vector<std::string> SoundtrackProbeArgs(const std::string& audioPath);

}  // namespace capture
