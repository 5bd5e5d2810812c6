#pragma once
#include <vector>

namespace assetgen {

// Look-ahead peak limiter: afterwards no sample of either channel exceeds
// `ceiling` (linear). The gain starts to fall `lookahead` seconds before a peak,
// so it never jumps, and recovers with time constant `release`. Samples that
// are already below the ceiling and far from any peak pass unchanged.
void LimitPeaks(std::vector<float>& left, std::vector<float>& right, int sampleRate, double ceiling, double lookahead,
                double release);

}  // namespace assetgen
