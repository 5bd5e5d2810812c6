// What the mix bus adds to the song: reverb, a ping-pong echo and ducking under the kicks.
#pragma once
#include "audio/audio_buffer.h"

namespace assetgen {

// Adds a diffuse reverb of `input` to `out`: eight feedback delay lines mixed
// through a Hadamard matrix, damped above a few kHz, decaying by 60 dB in `seconds`.
void AddReverb(const StereoBuffer& input, StereoBuffer& out, double seconds, double gain);

// Adds a ping-pong echo of `input` to `out`, bouncing left and right every `delay` seconds.
void AddPingPongDelay(const StereoBuffer& input, StereoBuffer& out, double delay, double feedback, double gain);

// Multiplies `bus` by a gain that dips at every kick and recovers, so pads and
// arpeggios breathe with the beat.
void DuckUnderKicks(StereoBuffer& bus, const std::vector<double>& kickTimes, double depth, double recovery);

}  // namespace assetgen
