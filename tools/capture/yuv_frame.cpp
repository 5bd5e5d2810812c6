#include "yuv_frame.h"

#include <algorithm>

namespace capture {
namespace {

// BT.709 (Kr 0.2126, Kb 0.0722) scaled to limited range (Y 16..235, chroma
// 16..240), in 15-bit fixed point.
constexpr int kShift = 15;
constexpr int Fixed(double v) { return static_cast<int>(v * (1 << kShift) + (v < 0 ? -0.5 : 0.5)); }
constexpr double kKr = 0.2126, kKb = 0.0722, kKg = 1 - kKr - kKb;
constexpr double kY = 219.0 / 255, kC = 224.0 / 255;
constexpr int kYr = Fixed(kKr * kY), kYg = Fixed(kKg * kY), kYb = Fixed(kKb * kY);
constexpr int kUr = Fixed(-kKr / (2 * (1 - kKb)) * kC), kUg = Fixed(-kKg / (2 * (1 - kKb)) * kC),
              kUb = Fixed(0.5 * kC);
constexpr int kVr = Fixed(0.5 * kC), kVg = Fixed(-kKg / (2 * (1 - kKr)) * kC),
              kVb = Fixed(-kKb / (2 * (1 - kKr)) * kC);

constexpr int kYOffset = (16 << kShift) + (1 << (kShift - 1));
// Chroma is taken from the sum of four pixels: two more bits.
constexpr int kCOffset = (128 << (kShift + 2)) + (1 << (kShift + 1));

inline uint8_t Luma(const uint8_t* p) {
    return static_cast<uint8_t>((kYr * p[0] + kYg * p[1] + kYb * p[2] + kYOffset) >> kShift);
}

// Plain loops without branches, so that the compiler can vectorise them.
void LumaRow(const uint8_t* rgba, int width, uint8_t* out) {
    for (int i = 0; i < width; ++i) out[i] = Luma(rgba + static_cast<size_t>(i) * 4);
}

// Chroma of `pairs` 2 x 2 blocks from two rows.
void ChromaRow(const uint8_t* top, const uint8_t* bottom, int pairs, uint8_t* u, uint8_t* v) {
    for (int i = 0; i < pairs; ++i) {
        const uint8_t* a = top + static_cast<size_t>(i) * 8;
        const uint8_t* b = bottom + static_cast<size_t>(i) * 8;
        const int r = a[0] + a[4] + b[0] + b[4];
        const int g = a[1] + a[5] + b[1] + b[5];
        const int bl = a[2] + a[6] + b[2] + b[6];
        u[i] = static_cast<uint8_t>((kUr * r + kUg * g + kUb * bl + kCOffset) >> (kShift + 2));
        v[i] = static_cast<uint8_t>((kVr * r + kVg * g + kVb * bl + kCOffset) >> (kShift + 2));
    }
}

}  // namespace

Yuv420Frame::Yuv420Frame(int width, int height) : width_(width), height_(height) {
    const size_t luma = static_cast<size_t>(width) * height;
    bytes_.assign(luma + luma / 2, 128);
    std::fill(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(luma), uint8_t{16});
}

void Yuv420Frame::Put(const uint8_t* rgba, int width, int height, int x, int y) {
    const size_t stride = static_cast<size_t>(width) * 4;
    uint8_t* const lumaPlane = bytes_.data();
    uint8_t* const uPlane = lumaPlane + static_cast<size_t>(width_) * height_;
    uint8_t* const vPlane = uPlane + static_cast<size_t>(width_ / 2) * (height_ / 2);
    const int pairs = width / 2;
    for (int row = 0; row < height; row += 2) {
        // An odd last row or column pairs with itself.
        const uint8_t* top = rgba + static_cast<size_t>(row) * stride;
        const uint8_t* bottom = row + 1 < height ? top + stride : top;
        uint8_t* yTop = lumaPlane + static_cast<size_t>(y + row) * width_ + x;
        LumaRow(top, width, yTop);
        if (row + 1 < height) LumaRow(bottom, width, yTop + width_);
        const size_t chromaAt = static_cast<size_t>((y + row) / 2) * (width_ / 2) + x / 2;
        ChromaRow(top, bottom, pairs, uPlane + chromaAt, vPlane + chromaAt);
        if (width % 2 != 0) {
            const uint8_t* a = top + stride - 4;
            const uint8_t* b = bottom + stride - 4;
            const int r = 2 * (a[0] + b[0]), g = 2 * (a[1] + b[1]), bl = 2 * (a[2] + b[2]);
            uPlane[chromaAt + pairs] =
                static_cast<uint8_t>((kUr * r + kUg * g + kUb * bl + kCOffset) >> (kShift + 2));
            vPlane[chromaAt + pairs] =
                static_cast<uint8_t>((kVr * r + kVg * g + kVb * bl + kCOffset) >> (kShift + 2));
        }
    }
}

}  // namespace capture
