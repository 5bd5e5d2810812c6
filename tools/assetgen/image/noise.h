#pragma once
#include <cstdint>

namespace assetgen {

// Smooth value noise in [0, 1]. With period > 0 the lattice wraps every `period`
// cells, so a texture sampled over whole periods tiles without seams.
double ValueNoise(double x, double y, std::uint64_t seed, int period = 0);

// Sum of octaves, each twice the frequency and `gain` times the amplitude of the
// last; normalised back to [0, 1]. The period doubles with the frequency.
double FractalNoise(double x, double y, std::uint64_t seed, int octaves, double gain = 0.5, int period = 0);

}  // namespace assetgen
