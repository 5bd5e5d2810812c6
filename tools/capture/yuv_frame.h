// A frame as the encoder takes it: planar 4:2:0, BT.709, limited range (the
// tags the file carries), with the picture placed inside it and the rest black.
// Converting here, on the capture's writer thread, spares ffmpeg the work and
// sends it 1.5 bytes a pixel instead of 4.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace capture {

class Yuv420Frame {
public:
    // Even sizes; the whole frame black.
    Yuv420Frame(int width, int height);

    // Puts an RGBA picture (top row first, alpha ignored) with its top-left
    // corner at (x, y), both even; it must fit inside the frame. Each chroma
    // sample is the mean of its 2 x 2 pixels. Only the picture's area changes,
    // so the bars stay black from frame to frame.
    void Put(const uint8_t* rgba, int width, int height, int x, int y);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const uint8_t* Data() const { return bytes_.data(); }
    size_t Size() const { return bytes_.size(); }

private:
    int width_;
    int height_;
    std::vector<uint8_t> bytes_;  // Y, then U, then V
};

}  // namespace capture
