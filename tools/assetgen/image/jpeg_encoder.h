#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image/image.h"

namespace assetgen {

// Baseline JPEG, full-resolution chroma (4:4:4) so that black stays black up to
// the edge of a block. False with a message in `error` when TurboJPEG fails.
bool EncodeJpeg(const Image& image, int quality, std::vector<std::uint8_t>& out, std::string& error);

}  // namespace assetgen
