#include <algorithm>
#include <cmath>

#include "image/noise.h"
#include "image/textures.h"

namespace assetgen {
namespace {

constexpr int kSize = 512;
constexpr double kPanel = 256.0;     // two panels each way; the image edge is a panel edge
constexpr double kNoiseCell = 32.0;  // kSize / kNoiseCell whole cells: the noise wraps too
constexpr int kNoisePeriod = static_cast<int>(kSize / kNoiseCell);

}  // namespace

Image MakeFloorTile() {
    return Image::Shade(kSize, kSize, 3, [](double x, double y) {
        const double px = std::fmod(x, kPanel);
        const double py = std::fmod(y, kPanel);
        // Distance to the nearest panel edge; edges at 0 and kPanel meet across the wrap.
        const double edge = std::min(std::min(px, kPanel - px), std::min(py, kPanel - py));

        const double grain = FractalNoise(x / kNoiseCell, y / kNoiseCell, 101, 5, 0.55, kNoisePeriod);
        const double wear = FractalNoise(x / (kNoiseCell * 4.0), y / (kNoiseCell * 4.0), 103, 3, 0.5, kNoisePeriod / 4);
        const int panelIndex = static_cast<int>(x / kPanel) + 2 * static_cast<int>(y / kPanel);
        const double tone = 0.9 + 0.1 * ((panelIndex * 5) % 3);  // neighbours differ a little

        Rgb colour = Rgb{0.10, 0.115, 0.155} * (tone * (0.75 + 0.5 * grain) * (0.85 + 0.3 * wear));

        // An inner bevel: light on the upper-left inside edge, dark on the lower-right.
        const double bevel = SmoothStep(22.0, 14.0, edge) * SmoothStep(8.0, 12.0, edge);
        const bool upperLeft = std::min(px, py) < std::min(kPanel - px, kPanel - py);
        colour = colour * (1.0 + (upperLeft ? 0.6 : -0.4) * bevel);

        // The seam between panels: dark groove with a glowing line in it.
        const double groove = SmoothStep(9.0, 6.0, edge);
        colour = Mix(colour, Rgb{0.02, 0.025, 0.035}, groove);
        const double line = std::exp(-(edge * edge) / (3.0 * 3.0));
        colour = colour + Rgb{0.12, 0.50, 0.64} * line;

        // A small square marker in the middle of every panel.
        const double mx = std::abs(px - kPanel * 0.5);
        const double my = std::abs(py - kPanel * 0.5);
        const double marker = SmoothStep(13.0, 11.0, std::max(mx, my)) * SmoothStep(6.0, 8.0, std::max(mx, my));
        colour = colour + Rgb{0.08, 0.26, 0.34} * marker;
        return colour;
    });
}

}  // namespace assetgen
