/*
 * Paints a square panel pixel by pixel: a riveted metal frame around a grid of recessed plates.
 * The distance to the nearest border decides which of the two painters handles a pixel. Both work
 * from position and fixed seeds alone. A hash of the cell picks each plate's tint and, outside the
 * middle cell, its decoration.
 */
#include <algorithm>
#include <cmath>

#include "image/noise.h"
#include "image/textures.h"
#include "random.h"

namespace assetgen {
namespace {

constexpr int kSize = 512;
constexpr double kFrame = 34.0;
constexpr int kCells = 3;

Rgb Metal(double x, double y, double shade) {
    // Noise is stretched 40 times further along x than y, which gives horizontal brush streaks.
    const double brushed = FractalNoise(x / 80.0, y / 2.0, 201, 4);
    const double grime = FractalNoise(x / 40.0, y / 40.0, 203, 4);
    const Rgb steel{0.46, 0.50, 0.56};
    return steel * (shade * (0.8 + 0.3 * brushed) * (0.75 + 0.35 * grime));
}

double Rivet(double x, double y, double cx, double cy) {
    const double d = std::hypot(x - cx, y - cy);
    // The second factor shades the head from upper left to lower right: 0.75 at its centre, 0.5
    // once x and y offsets add up to 4.
    return SmoothStep(6.0, 4.5, d) * (1.0 - 0.5 * Clamp01((x - cx + y - cy) / 8.0 + 0.5));
}

Rgb FrameAt(double x, double y) {
    const double inner = std::min(std::min(x, kSize - x), std::min(y, kSize - y));
    // Bevel: the outer rim catches light from the upper left.
    const bool upperLeft = std::min(x, y) < std::min(kSize - x, kSize - y);
    double shade = 1.0;
    // The inner lip reverses the rim's light and dark sides, so the frame reads as raised.
    if (inner < 5.0)
        shade = upperLeft ? 1.45 : 0.55;
    else if (inner > kFrame - 5.0)
        shade = upperLeft ? 0.45 : 1.3;
    Rgb colour = Metal(x, y, shade);
    // Rivets at the corners and the middle of each side.
    const double c = kFrame * 0.5;
    // 17, 256 and 495: a three by three grid whose centre is skipped below, leaving eight rivets.
    const double spots[3] = {c, kSize * 0.5, kSize - c};
    double rivet = 0.0;
    for (double sx : spots)
        for (double sy : spots)
            if (sx != kSize * 0.5 || sy != kSize * 0.5) rivet = std::max(rivet, Rivet(x, y, sx, sy));
    return Mix(colour, Rgb{0.85, 0.86, 0.9}, rivet);
}

Rgb CellAt(double x, double y) {
    // (512 - 68) / 3 = 148 pixels a cell.
    const double span = (kSize - 2.0 * kFrame) / kCells;
    const double lx = x - kFrame;
    const double ly = y - kFrame;
    // The clamp matters at the far border: x = 478 gives 444 / 148 = 3, which must stay in cell 2.
    const int cx = std::clamp(static_cast<int>(lx / span), 0, kCells - 1);
    const int cy = std::clamp(static_cast<int>(ly / span), 0, kCells - 1);
    const double u = lx - cx * span;  // 0..span inside the cell
    const double v = ly - cy * span;
    const double edge = std::min(std::min(u, span - u), std::min(v, span - v));
    // Depends on the cell only, so all its pixels agree. The low two bits choose the tint, bits
    // from 8 up the decoration.
    const std::uint64_t h = HashCell(cx, cy, 211);

    // Recessed plate: dark gap, then a plate of its own tint.
    const Rgb tints[4] = {{0.16, 0.30, 0.34}, {0.22, 0.24, 0.28}, {0.30, 0.22, 0.16}, {0.14, 0.20, 0.30}};
    Rgb plate = tints[h & 3] * (0.8 + 0.4 * FractalNoise(x / 24.0, y / 24.0, 213, 4));
    const double gap = SmoothStep(3.0, 6.0, edge);
    plate = plate * (0.15 + 0.85 * gap);
    // The two comparisons agree at the left and right edges, which brighten, and differ at the top
    // and bottom, which darken. For u = 74, v = 7: 74 < 7 is false, 74 < 141 is true, so 0.7.
    if (edge > 6.0 && edge < 9.0) plate = plate * ((u < v) == (u < span - v) ? 1.4 : 0.7);  // plate bevel

    if (cx == 1 && cy == 1) {
        // The middle cell holds a glowing ring, readable from any side.
        const double d = std::hypot(u - span * 0.5, v - span * 0.5);
        // Peaks 44.4 pixels from the cell's centre and falls to 1/e five pixels either side.
        const double ring = std::exp(-std::pow((d - span * 0.3) / 5.0, 2));
        const double hub = SmoothStep(span * 0.12, span * 0.1, d);
        plate = plate + Rgb{1.0, 0.55, 0.12} * (ring * 0.9 + hub * 0.7) +
                Rgb{0.6, 0.3, 0.05} * (0.25 * std::exp(-std::abs(d - span * 0.3) / 14.0));
    } else if ((h >> 8) % 3 == 0) {
        // A light strip across some plates.
        const double strip = SmoothStep(6.0, 4.0, std::abs(v - span * 0.5)) * SmoothStep(14.0, 20.0, u) *
                             SmoothStep(14.0, 20.0, span - u);
        plate = plate + Rgb{0.2, 0.85, 1.0} * (0.8 * strip);
    } else {
        // Diagonal ribs on the others.
        const double rib = 0.5 + 0.5 * std::sin((u + v) * 0.35);
        // Multiplying by gap keeps the ribs from brightening the dark border.
        plate = plate * (0.85 + 0.3 * SmoothStep(0.3, 0.7, rib) * gap);
    }
    return plate;
}

}  // namespace

Image MakePanel() {
    return Image::Shade(kSize, kSize, 3, [](double x, double y) {
        // Must match the distance in FrameAt; CellAt then gets only offsets from 0 to 444.
        const double inner = std::min(std::min(x, kSize - x), std::min(y, kSize - y));
        return inner < kFrame ? FrameAt(x, y) : CellAt(x, y);
    });
}

}  // namespace assetgen
