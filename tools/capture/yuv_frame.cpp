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
    for (int row = 0; row < height; row += 2) {
        // An odd last row or column pairs with itself.
        const uint8_t* top = rgba + static_cast<size_t>(row) * stride;
        const uint8_t* bottom = row + 1 < height ? top + stride : top;
        uint8_t* yTop = lumaPlane + static_cast<size_t>(y + row) * width_ + x;
        uint8_t* yBottom = row + 1 < height ? yTop + width_ : nullptr;
        const size_t chromaAt = static_cast<size_t>((y + row) / 2) * (width_ / 2) + x / 2;
        uint8_t* u = uPlane + chromaAt;
        uint8_t* v = vPlane + chromaAt;
        for (int col = 0; col < width; col += 2) {
            const int next = col + 1 < width ? 4 : 0;
            const uint8_t* a = top + static_cast<size_t>(col) * 4;
            const uint8_t* b = bottom + static_cast<size_t>(col) * 4;
            yTop[col] = Luma(a);
            if (next != 0) yTop[col + 1] = Luma(a + next);
            if (yBottom != nullptr) {
                yBottom[col] = Luma(b);
                if (next != 0) yBottom[col + 1] = Luma(b + next);
            }
            const int r = a[0] + a[next] + b[0] + b[next];
            const int g = a[1] + a[next + 1] + b[1] + b[next + 1];
            const int bl = a[2] + a[next + 2] + b[2] + b[next + 2];
            u[col / 2] = static_cast<uint8_t>((kUr * r + kUg * g + kUb * bl + kCOffset) >> (kShift + 2));
            v[col / 2] = static_cast<uint8_t>((kVr * r + kVg * g + kVb * bl + kCOffset) >> (kShift + 2));
        }
    }
}

}  // namespace capture
