/*
 * Builds a mip chain by shrinking each level into the next until MipLevelCount levels exist.
 * Shrink sends images with two even sides through an integer 2 x 2 mean and the others through a
 * two-pass filter, whose weights Spans works out once per axis. Later levels are made from the
 * rounded 8-bit level above, not from level 0.
 */
#include "d3dx10/mip_chain.h"

#include <algorithm>

namespace d3dx10 {
namespace {

// Weights of source texels [first, first + count) for destination texel `d`
// when `src` texels shrink to `dst` (dst < src, or both 1).
struct Span {
    int first = 0;
    std::vector<float> weights;
};

// The weights of one span add up to 1, apart from rounding. For 5 texels to 2 the ratio is 2.5:
// the first span covers texels 0, 1, 2 with 0.4, 0.4, 0.2, and the second starts at texel 2 with
// 0.2, 0.4, 0.4.
std::vector<Span> Spans(int src, int dst) {
    std::vector<Span> spans(static_cast<size_t>(dst));
    const double ratio = static_cast<double>(src) / dst;
    for (int d = 0; d < dst; ++d) {
        const double begin = d * ratio, end = (d + 1) * ratio;
        Span& span = spans[static_cast<size_t>(d)];
        span.first = static_cast<int>(begin);
        for (int s = span.first; s < src && s < end; ++s) {
            const double covered = std::min<double>(s + 1, end) - std::max<double>(s, begin);
            if (covered > 0) span.weights.push_back(static_cast<float>(covered / ratio));
        }
    }
    return spans;
}

// Both sides even: each texel is the mean of a 2 x 2 block, rounded. The
// weights are then all one half, so the float path below gives exactly this.
RgbaImage HalveEven(const RgbaImage& src) {
    // Needs both sides even and at least 2, or the reads below would leave the image.
    RgbaImage dst;
    dst.width = src.width / 2;
    dst.height = src.height / 2;
    dst.pixels.resize(static_cast<size_t>(dst.width) * static_cast<size_t>(dst.height) * 4);
    const size_t srcStride = static_cast<size_t>(src.width) * 4;
    for (int y = 0; y < dst.height; ++y) {
        const uint8_t* top = &src.pixels[static_cast<size_t>(2 * y) * srcStride];
        const uint8_t* bottom = top + srcStride;
        uint8_t* out = &dst.pixels[static_cast<size_t>(y) * dst.width * 4];
        for (int x = 0; x < dst.width * 4; x += 4) {
            // `x` is already a byte offset: destination byte 4 (texel 1) reads from source byte 8
            // (texel 2).
            const int in = 2 * x;
            for (int c = 0; c < 4; ++c)
                out[x + c] = static_cast<uint8_t>(
                    (top[in + c] + top[in + 4 + c] + bottom[in + c] + bottom[in + 4 + c] + 2) >> 2);
        }
    }
    return dst;
}

RgbaImage Shrink(const RgbaImage& src) {
    // A side of 1 is odd, so a 1 x 4 image takes the general path, where its width keeps a single
    // weight of 1.
    if (src.width % 2 == 0 && src.height % 2 == 0) return HalveEven(src);
    RgbaImage dst;
    dst.width = std::max(1, src.width / 2);
    dst.height = std::max(1, src.height / 2);
    const std::vector<Span> xs = Spans(src.width, dst.width);
    const std::vector<Span> ys = Spans(src.height, dst.height);
    const size_t srcStride = static_cast<size_t>(src.width) * 4;

    // Rows first, into floats; then columns.
    std::vector<float> rows(static_cast<size_t>(dst.width) * static_cast<size_t>(src.height) * 4);
    // `rows` has the new width but still the old height. Its zero-filled floats are what the sums
    // start from.
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < dst.width; ++x) {
            const Span& span = xs[static_cast<size_t>(x)];
            float* out = &rows[(static_cast<size_t>(y) * dst.width + x) * 4];
            for (size_t i = 0; i < span.weights.size(); ++i) {
                const uint8_t* in = &src.pixels[static_cast<size_t>(y) * srcStride + (span.first + i) * 4];
                for (int c = 0; c < 4; ++c) out[c] += span.weights[i] * in[c];
            }
        }
    dst.pixels.resize(static_cast<size_t>(dst.width) * static_cast<size_t>(dst.height) * 4);
    for (int y = 0; y < dst.height; ++y) {
        const Span& span = ys[static_cast<size_t>(y)];
        for (int x = 0; x < dst.width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < span.weights.size(); ++i) {
                // Steps down one column of `rows`, whose stride is the new width.
                const float* in = &rows[((span.first + i) * dst.width + x) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += span.weights[i] * in[c];
            }
            uint8_t* out = &dst.pixels[(static_cast<size_t>(y) * dst.width + x) * 4];
            // The cast truncates, so adding 0.5 rounds to nearest; the clamp holds 255.5 at 255.
            for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(std::clamp(sum[c] + 0.5f, 0.0f, 255.0f));
        }
    }
    return dst;
}

}  // namespace

// The longer side decides: 300 x 200 goes 300, 150, 75, 37, 18, 9, 4, 2, 1, which is 9 levels. The
// shorter side stays at 1 once it gets there.
unsigned MipLevelCount(int width, int height) {
    unsigned levels = 1;
    for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
    return levels;
}

std::vector<RgbaImage> BuildMipChain(RgbaImage image) {
    std::vector<RgbaImage> levels;
    const unsigned count = MipLevelCount(image.width, image.height);
    levels.reserve(count);
    levels.push_back(std::move(image));
    while (levels.size() < count) levels.push_back(Shrink(levels.back()));
    return levels;
}

}  // namespace d3dx10
