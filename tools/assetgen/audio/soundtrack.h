#pragma once
#include <cstdint>
#include <vector>

namespace assetgen {

// 16-bit interleaved stereo PCM.
struct Pcm {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
};

struct SoundtrackLevels {
    double integratedLufs = 0.0;
    double samplePeakDb = 0.0;
    double sectionLufs[3] = {};  // the three 40 s scenes
};

// Loudness the master aims at, and the sample ceiling that leaves room for the
// overshoot of MP3 encoding under -1 dBFS true peak. The MP3 at 160 kbit/s
// measures about 0.5 LU below its PCM, so the PCM aims that much above -14.
constexpr double kTargetLufs = -13.5;
constexpr double kCeilingDb = -2.2;

// The show's music, mastered: rendered, limited to kCeilingDb and brought to
// kTargetLufs, then dithered to 16 bits. Same samples on every run.
Pcm MakeSoundtrack(SoundtrackLevels* levels = nullptr);

}  // namespace assetgen
