#pragma once
#include <cstddef>
#include <vector>

namespace assetgen {

// Integrated loudness in LUFS after ITU-R BS.1770 / EBU R 128: K-weighting,
// 400 ms blocks every 100 ms, absolute gate at -70 LUFS, relative gate 10 LU
// below. Frames [first, first + count) of a stereo signal; -infinity when
// nothing passes the gates.
double IntegratedLoudness(const std::vector<float>& left, const std::vector<float>& right, int sampleRate,
                          std::size_t first = 0, std::size_t count = static_cast<std::size_t>(-1));

// Largest absolute sample of either channel.
double SamplePeak(const std::vector<float>& left, const std::vector<float>& right);

}  // namespace assetgen
