/*
 * Decodes a JPEG held in memory: checks the first bytes, reads the header, then decompresses into
 * a buffer sized from it. The image is emptied on entry and filled after the last step succeeds,
 * so a failure leaves it empty with the reason in `error`.
 */
#include "d3dx10/jpeg_image.h"

#include <turbojpeg.h>

#include <memory>

namespace d3dx10 {
namespace {

// Lets unique_ptr destroy the handle on each early return.
struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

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
    // Both tests are needed: 16384 x 16384 passes the side limit but has four times the pixels
    // allowed, while 8192 x 8192 just fits.
    if (width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<size_t>(width) * static_cast<size_t>(height) > kMaxImagePixels) {
        *error = "image of " + std::to_string(width) + " x " + std::to_string(height) + " is too large";
        return JpegStatus::TooLarge;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    // The scan limit keeps a small progressive file from costing unbounded decoding time.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    // Pitch 0 means tightly packed rows of width * 4 bytes, which matches the buffer size.
    if (tjDecompress2(handle.get(), data, static_cast<unsigned long>(size), pixels.data(), width, 0, height, TJPF_RGBA,
                      flags) != 0) {
        const bool warning = tjGetErrorCode(handle.get()) == TJERR_WARNING;
        *error = std::string(warning ? "damaged JPEG: " : "JPEG decoding failed: ") + tjGetErrorStr2(handle.get());
        return JpegStatus::Damaged;
    }
    image->width = width;
    image->height = height;
    image->pixels = std::move(pixels);
    return JpegStatus::Ok;
}

}  // namespace d3dx10
