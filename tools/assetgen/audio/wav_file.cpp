/*
 * Builds a WAV file in memory by appending a 44-byte header and then the samples, with helpers
 * that write numbers low byte first whatever the machine's own byte order.
 */
#include "audio/wav_file.h"

namespace assetgen {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Pcm& pcm) {
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    const auto blockAlign = static_cast<std::uint16_t>(pcm.channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 4 bytes for WAVE, 24 for the fmt chunk
    // and 8 for the data chunk's header make 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(pcm.channels));
    Put32(out, static_cast<std::uint32_t>(pcm.sampleRate));
    Put32(out, static_cast<std::uint32_t>(pcm.sampleRate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    // The cast keeps the two's complement bits, so -1 is written as FF FF.
    for (std::int16_t s : pcm.samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace assetgen
