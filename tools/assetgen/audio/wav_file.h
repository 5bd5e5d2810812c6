#pragma once
#include <cstdint>
#include <vector>

#include "audio/soundtrack.h"

namespace assetgen {

// A canonical little-endian RIFF/WAVE file of the PCM (format 1, 16 bits).
std::vector<std::uint8_t> EncodeWav(const Pcm& pcm);

}  // namespace assetgen
