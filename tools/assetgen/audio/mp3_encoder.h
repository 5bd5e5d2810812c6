#pragma once
#include <string>

#include "audio/soundtrack.h"

namespace assetgen {

constexpr int kMp3Kbps = 160;

// Pipes the PCM, as a WAV stream, into Debian's `lame` (constant 160 kbit/s,
// joint stereo) and writes `path`. False with a message when lame is missing or fails.
bool EncodeMp3WithLame(const Pcm& pcm, const std::string& path, std::string& error);

}  // namespace assetgen
