#include "yuv_frame.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace capture {
namespace {

// BT.709 (Kr 0.2126, Kb 0.0722) scaled to limited range (Y 16..235, chroma
// 16..240), in 15-bit fixed point.
constexpr int kShift = 15;
constexpr int Fixed(double v) { return static_cast<int>(v * (1 << kShift) + (v < 0 ? -0.5 : 0.5)); }
constexpr double kKr = 0.2126, kKb = 0.0722, kKg = 1 - kKr - kKb;
constexpr double kY = 219.0 / 255, kC = 224.0 / 255;
constexpr int kYr = Fixed(kKr * kY), kYg = Fixed(kKg * kY), kYb = Fixed(kKb * kY);
constexpr int kUr = Fixed(-kKr / (2 * (1 - kKb)) * kC), kUg = Fixed(-kKg / (2 * (1 - kKb)) * kC), kUb = Fixed(0.5 * kC);
constexpr int kVr = Fixed(0.5 * kC), kVg = Fixed(-kKg / (2 * (1 - kKr)) * kC), kVb = Fixed(-kKb / (2 * (1 - kKr)) * kC);

constexpr int kYOffset = (16 << kShift) + (1 << (kShift - 1));
// Chroma is taken from the sum of four pixels: two more bits.
constexpr int kCOffset = (128 << (kShift + 2)) + (1 << (kShift + 1));

inline uint8_t Luma(const uint8_t* p) {
    return static_cast<uint8_t>((kYr * p[0] + kYg * p[1] + kYb * p[2] + kYOffset) >> kShift);
}

#if defined(__SSE2__)
// The same sums in 16 lanes at a time: the writer thread converts every frame
// while the drawing goes on, and the scalar loop took 3 ms a 1440 x 1080 frame.
// madd_epi16 multiplies 16-bit channels (pixel sums up to 1020) by the 16-bit
// coefficients and adds pairs: (r, g) and (b, alpha times 0) of each pixel.
constexpr int kLanes = 16;

// Adds each pixel's two partial sums: [p0 p0' p1 p1'], [p2 p2' p3 p3'] -> [p0..p3].
inline __m128i AddPixelPairs(__m128i a, __m128i b) {
    const __m128 even = _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 odd = _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1));
    return _mm_add_epi32(_mm_castps_si128(even), _mm_castps_si128(odd));
}

// Four pixels' luma (or any weighted sum), as 32-bit lanes before the shift.
inline __m128i Weigh4(__m128i lo, __m128i hi, __m128i weights) {
    return AddPixelPairs(_mm_madd_epi16(lo, weights), _mm_madd_epi16(hi, weights));
}

// Sixteen luma samples from sixteen pixels.
void Luma16(const uint8_t* rgba, uint8_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights = _mm_setr_epi16(kYr, kYg, kYb, 0, kYr, kYg, kYb, 0);
    const __m128i offset = _mm_set1_epi32(kYOffset);
    __m128i y[4];
    for (int k = 0; k < 4; ++k) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + 16 * k));
        const __m128i sum = Weigh4(_mm_unpacklo_epi8(px, zero), _mm_unpackhi_epi8(px, zero), weights);
        y[k] = _mm_srai_epi32(_mm_add_epi32(sum, offset), kShift);
    }
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(y[0], y[1]), _mm_packs_epi32(y[2], y[3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
}

// The 2 x 2 sums of eight pairs of columns: four registers of two blocks' RGBA.
void BlockSums(const uint8_t* top, const uint8_t* bottom, __m128i sums[4]) {
    const __m128i zero = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 16 * k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 16 * k));
        const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero));
        sums[k] = _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
    }
}

// Eight chroma samples of one plane from the block sums.
void Chroma8(const __m128i sums[4], __m128i weights, uint8_t* out) {
    const __m128i offset = _mm_set1_epi32(kCOffset);
    const __m128i a = _mm_srai_epi32(_mm_add_epi32(Weigh4(sums[0], sums[1], weights), offset), kShift + 2);
    const __m128i b = _mm_srai_epi32(_mm_add_epi32(Weigh4(sums[2], sums[3], weights), offset), kShift + 2);
    const __m128i words = _mm_packs_epi32(a, b);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
}
#endif

// The vector body where there is one, then plain loops for what is left.
void LumaRow(const uint8_t* rgba, int width, uint8_t* out) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + kLanes <= width; i += kLanes) Luma16(rgba + static_cast<size_t>(i) * 4, out + i);
#endif
    for (; i < width; ++i) out[i] = Luma(rgba + static_cast<size_t>(i) * 4);
}

// Chroma of `pairs` 2 x 2 blocks from two rows.
void ChromaRow(const uint8_t* top, const uint8_t* bottom, int pairs, uint8_t* u, uint8_t* v) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i uWeights = _mm_setr_epi16(kUr, kUg, kUb, 0, kUr, kUg, kUb, 0);
    const __m128i vWeights = _mm_setr_epi16(kVr, kVg, kVb, 0, kVr, kVg, kVb, 0);
    for (; i + kLanes / 2 <= pairs; i += kLanes / 2) {
        __m128i sums[4];
        BlockSums(top + static_cast<size_t>(i) * 8, bottom + static_cast<size_t>(i) * 8, sums);
        Chroma8(sums, uWeights, u + i);
        Chroma8(sums, vWeights, v + i);
    }
#endif
    for (; i < pairs; ++i) {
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
            uPlane[chromaAt + pairs] = static_cast<uint8_t>((kUr * r + kUg * g + kUb * bl + kCOffset) >> (kShift + 2));
            vPlane[chromaAt + pairs] = static_cast<uint8_t>((kVr * r + kVg * g + kVb * bl + kCOffset) >> (kShift + 2));
        }
    }
}

}  // namespace capture
