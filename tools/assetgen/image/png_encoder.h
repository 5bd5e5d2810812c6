#pragma once
#include <cstdint>
#include <vector>

namespace assetgen {

// An 8-bit RGBA PNG of `rgba` (rows top first, 4 bytes a pixel). The pixels are
// stored, not compressed: an icon is small, and the bytes stay the same on
// every machine, whatever zlib it has.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace assetgen
