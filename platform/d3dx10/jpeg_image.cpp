#include "d3dx10/jpeg_image.h"

#include <turbojpeg.h>

#include <cstring>
#include <memory>

namespace d3dx10 {
namespace {

// Lets unique_ptr destroy the handle on each early return.
struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// Whether the header holds an Adobe APP14 segment. Adobe's programs, and
// every writer since, store CMYK and YCCK inverted (0 is full ink) and mark
// such files with it; libjpeg hands the stored values on as they are.
bool HasAdobeMarker(const uint8_t* data, size_t size) {
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return false;
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return false;  // the image data starts
        const size_t length = static_cast<size_t>(data[at + 2]) << 8 | data[at + 3];
        if (length < 2) return false;
        if (marker == 0xEE && length >= 7 && at + 9 <= size && std::memcmp(data + at + 4, "Adobe", 5) == 0) return true;
        at += 2 + length;
    }
    return false;
}

// CMYK to RGBA in place, as print colours on white: each channel the light
// its ink and the black let through.
void CmykToRgba(std::vector<uint8_t>* pixels, bool inverted) {
    for (size_t i = 0; i + 3 < pixels->size(); i += 4) {
        uint8_t* p = &(*pixels)[i];
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // What is left of white, rounded to nearest.
        p[0] = static_cast<uint8_t>((c * k + 127) / 255);
        p[1] = static_cast<uint8_t>((m * k + 127) / 255);
        p[2] = static_cast<uint8_t>((y * k + 127) / 255);
        p[3] = 255;
    }
}

}  // namespace

JpegStatus DecodeJpeg(const uint8_t* data, size_t size, RgbaImage* image, std::string* error) {
    *image = RgbaImage{};
    error->clear();
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
        *error = "not a JPEG file";
        return JpegStatus::NotJpeg;
    }
    std::unique_ptr<void, HandleCloser> handle(tjInitDecompress());
    if (!handle) {
        *error = "TurboJPEG could not start";
        return JpegStatus::Damaged;
    }
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), data, static_cast<unsigned long>(size), &width, &height, &subsampling,
                            &colorspace) != 0) {
        *error = tjGetErrorStr2(handle.get());
        return JpegStatus::NotJpeg;
    }
    if (width <= 0 || height <= 0) {
        *error = "JPEG without an image size";
        return JpegStatus::NotJpeg;
    }
    if (width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<size_t>(width) * static_cast<size_t>(height) > kMaxImagePixels) {
        *error = "image of " + std::to_string(width) + " x " + std::to_string(height) + " is too large";
        return JpegStatus::TooLarge;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    // libjpeg converts YCCK to CMYK but neither to RGB: that is done here.
    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    if (tjDecompress2(handle.get(), data, static_cast<unsigned long>(size), pixels.data(), width, 0, height,
                      cmyk ? TJPF_CMYK : TJPF_RGBA, flags) != 0) {
        const bool warning = tjGetErrorCode(handle.get()) == TJERR_WARNING;
        *error = std::string(warning ? "damaged JPEG: " : "JPEG decoding failed: ") + tjGetErrorStr2(handle.get());
        return JpegStatus::Damaged;
    }
    if (cmyk) CmykToRgba(&pixels, HasAdobeMarker(data, size));
    image->width = width;
    image->height = height;
    image->pixels = std::move(pixels);
    return JpegStatus::Ok;
}

}  // namespace d3dx10
