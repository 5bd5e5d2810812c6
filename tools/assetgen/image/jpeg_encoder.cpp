/*
 * Compresses an Image with TurboJPEG and copies the result into the caller's vector, which is left
 * untouched on failure.
 */
#include "image/jpeg_encoder.h"

#include <turbojpeg.h>

namespace assetgen {

bool EncodeJpeg(const Image& image, int quality, std::vector<std::uint8_t>& out, std::string& error) {
    tjhandle handle = tjInitCompress();
    if (!handle) {
        error = tjGetErrorStr2(nullptr);
        return false;
    }
    const std::vector<std::uint8_t> rgb = image.ToRgb8();
    // A null pointer makes TurboJPEG allocate the buffer itself, so it has to be released with
    // tjFree.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int rc = tjCompress2(handle, rgb.data(), image.Width(), image.Width() * 3, image.Height(), TJPF_RGB, &jpeg,
                               &size, TJSAMP_444, quality, TJFLAG_ACCURATEDCT);
    if (rc != 0) {
        // The message must be read before the handle is destroyed.
        error = tjGetErrorStr2(handle);
    } else {
        out.assign(jpeg, jpeg + size);
    }
    tjFree(jpeg);
    tjDestroy(handle);
    return rc == 0;
}

}  // namespace assetgen
