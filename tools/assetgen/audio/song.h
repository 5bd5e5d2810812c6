#pragma once
#include "audio/audio_buffer.h"

namespace assetgen {

// The piece: 120 beats a minute, one bar of 4/4 every 2 s, so each of the
// show's 40 s scenes is 20 bars. Calm glows (bars 0-19), driving flight
// (20-39), brilliant finale (40-58), a last chord at 118 s ringing out by 122 s.
constexpr double kBeat = 0.5;
constexpr double kBar = 4.0 * kBeat;
constexpr double kSongLength = 122.0;
constexpr double kSectionStarts[3] = {0.0, 40.0, 80.0};

inline double At(int bar, double beat) { return bar * kBar + beat * kBeat; }

// The unmastered mix, kSongLength seconds of stereo at kSampleRate.
StereoBuffer RenderSong();

}  // namespace assetgen
