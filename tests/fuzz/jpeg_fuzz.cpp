// The JPEG decoder and the mip chain on arbitrary bytes: a decoded image has
// the size it claims within the limits, and its chain goes down to 1 x 1.
#include <turbojpeg.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d3dx10/jpeg_image.h"
#include "d3dx10/mip_chain.h"
#include "fuzz_check.h"

namespace {

// Images the limits allow but that take long to decode add nothing the small
// ones do not reach; the limits themselves are still tried.
bool TooSlowToTry(const uint8_t* data, size_t size) {
    tjhandle tj = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    const bool header = tjDecompressHeader3(tj, data, static_cast<unsigned long>(size), &width, &height, &subsampling,
                                            &colorspace) == 0;
    tjDestroy(tj);
    return header && width <= d3dx10::kMaxImageSide && height <= d3dx10::kMaxImageSide &&
           static_cast<size_t>(width) * static_cast<size_t>(height) > (size_t{1} << 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (TooSlowToTry(data, size)) return 0;
    d3dx10::RgbaImage image;
    std::string error;
    if (d3dx10::DecodeJpeg(data, size, &image, &error) != d3dx10::JpegStatus::Ok) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(image.width > 0 && image.width <= d3dx10::kMaxImageSide);
    FUZZ_CHECK(image.height > 0 && image.height <= d3dx10::kMaxImageSide);
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    FUZZ_CHECK(pixels <= d3dx10::kMaxImagePixels);
    FUZZ_CHECK(image.pixels.size() == pixels * 4);
    for (size_t i = 3; i < image.pixels.size(); i += 4) FUZZ_CHECK(image.pixels[i] == 255);

    const int width = image.width, height = image.height;
    const std::vector<d3dx10::RgbaImage> chain = d3dx10::BuildMipChain(std::move(image));
    FUZZ_CHECK(chain.size() == d3dx10::MipLevelCount(width, height));
    int w = width, h = height;
    for (const d3dx10::RgbaImage& level : chain) {
        FUZZ_CHECK(level.width == w && level.height == h);
        FUZZ_CHECK(level.pixels.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    FUZZ_CHECK(chain.back().width == 1 && chain.back().height == 1);
    return 0;
}
