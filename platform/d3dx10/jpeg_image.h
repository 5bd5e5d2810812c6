// JPEG files decoded to RGBA8 through TurboJPEG, for files we did not make:
// sizes are checked before anything is allocated and warnings are errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace d3dx10 {

inline constexpr int kMaxImageSide = 16384;
inline constexpr size_t kMaxImagePixels = size_t{1} << 26;  // 256 MiB of RGBA

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // top row first, 4 bytes per pixel, alpha 255
};

enum class JpegStatus {
    Ok,
    NotJpeg,   // no readable header
    TooLarge,  // header dimensions beyond the limits
    Damaged,   // libjpeg warned (a truncated file) or failed while decoding
};

JpegStatus DecodeJpeg(const uint8_t* data, size_t size, RgbaImage* image, std::string* error);

}  // namespace d3dx10
