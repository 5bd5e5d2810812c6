// What ffprobe and ffmpeg say about the files a capture wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace capture_test {

struct StreamInfo {
    std::string type;  // "video" or "audio"
    std::string codec;
    int width = 0;
    int height = 0;
    std::string pixelFormat;
    int64_t frames = -1;  // counted by decoding
    double duration = -1;
};

// Empty when ffprobe cannot read the file.
std::vector<StreamInfo> ProbeStreams(const std::string& path);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // top row first

    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    // Pixels with any channel above zero inside [x0, x1) x [y0, y1).
    int64_t LitPixels(int x0, int y0, int x1, int y1) const;
    int64_t LitPixels() const { return LitPixels(0, 0, width, height); }
    // The highest channel value inside [x0, x1) x [y0, y1).
    int Brightest(int x0, int y0, int x1, int y1) const;

    // How sharp the edges inside [x0, x1) x [y0, y1) are: the mean luma
    // gradient (|dx| + |dy|) of its steepest 0.5% of pixels. A blurred edge is
    // as high but spread over more pixels, so its steepest steps are lower.
    double EdgeStrength(int x0, int y0, int x1, int y1) const;
};

// Mean absolute difference per channel of two pictures of one size, 0 to 255.
double MeanDifference(const Picture& a, const Picture& b);

// False when the file is missing or not a picture.
bool DecodePicture(const std::string& path, Picture* picture);

}  // namespace capture_test
