/*
 * Hashes integer lattice points to fixed values, blends the four around a sample, then sums finer
 * layers of the result. Nothing is kept between calls, so samples may be taken in any order. The
 * same arguments give the same value.
 */
#include "image/noise.h"

#include <cmath>

#include "random.h"

namespace assetgen {
namespace {

double Lattice(std::int64_t x, std::int64_t y, std::uint64_t seed) {
    // The top 53 bits fit a double exactly; scaling by 2^-53 gives [0, 1).
    return static_cast<double>(HashCell(x, y, seed) >> 11) * (1.0 / 9007199254740992.0);
}

// Cell index and its right neighbour, wrapped when the noise repeats.
void Cells(double f, int period, std::int64_t& lo, std::int64_t& hi) {
    // f must already be floored, since the cast truncates toward zero and would put -0.5 in cell
    // 0.
    lo = static_cast<std::int64_t>(f);
    if (period > 0) {
        lo %= period;
        // % keeps the sign: with period 4, cell -1 stays -1 here, becomes 3, and its right
        // neighbour is 0.
        if (lo < 0) lo += period;
        hi = lo + 1 == period ? 0 : lo + 1;
    } else {
        hi = lo + 1;
    }
}

double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

}  // namespace

double ValueNoise(double x, double y, std::uint64_t seed, int period) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    std::int64_t x0, x1, y0, y1;
    Cells(fx, period, x0, x1);
    Cells(fy, period, y0, y1);
    const double tx = Fade(x - fx);
    const double ty = Fade(y - fy);
    const double a = Lattice(x0, y0, seed);
    const double b = Lattice(x1, y0, seed);
    const double c = Lattice(x0, y1, seed);
    const double d = Lattice(x1, y1, seed);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double FractalNoise(double x, double y, std::uint64_t seed, int octaves, double gain, int period) {
    double sum = 0.0;
    double norm = 0.0;
    double amplitude = 1.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * ValueNoise(x, y, seed + static_cast<std::uint64_t>(i) * 7919u, period);
        norm += amplitude;
        amplitude *= gain;
        x *= 2.0;
        y *= 2.0;
        // Coordinates have doubled, so the wrap must too, or the finer octave would repeat twice
        // as often across the texture.
        if (period > 0) period *= 2;
    }
    // Needs at least one octave; with none this is 0 / 0.
    return sum / norm;
}

}  // namespace assetgen
