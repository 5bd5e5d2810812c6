// Small JPEGs made on the spot for texture tests.
#pragma once

#include <turbojpeg.h>

#include <cstdint>
#include <string>
#include <vector>

// A width x height RGB image in four solid quadrants (top-left, top-right,
// bottom-left, bottom-right), as a JPEG of quality 100 without subsampling.
inline std::vector<uint8_t> QuadrantJpeg(int width, int height, const uint8_t colors[4][3]) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int q = (y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1);
            for (int c = 0; c < 3; ++c) rgb[(static_cast<size_t>(y) * width + x) * 3 + c] = colors[q][c];
        }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_444, 100, 0);
    std::vector<uint8_t> out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

// Rewrites the frame size in the SOF0 header (the marker TurboJPEG writes).
inline bool SetJpegFrameSize(std::vector<uint8_t>* jpeg, uint16_t width, uint16_t height) {
    for (size_t i = 2; i + 9 < jpeg->size(); ++i) {
        if ((*jpeg)[i] != 0xFF || (*jpeg)[i + 1] != 0xC0) continue;
        (*jpeg)[i + 5] = static_cast<uint8_t>(height >> 8);
        (*jpeg)[i + 6] = static_cast<uint8_t>(height);
        (*jpeg)[i + 7] = static_cast<uint8_t>(width >> 8);
        (*jpeg)[i + 8] = static_cast<uint8_t>(width);
        return true;
    }
    return false;
}
