/*
 * Draws the icon at several sizes from two textures. For each pixel, ComposeIcon takes a grid of
 * samples, adds the star to the landscape, weights the sum by how far the sample lies inside the
 * rounded face, and stores straight, not premultiplied, alpha. MakeIconFiles renders the textures
 * once and reuses them for each size.
 */
#include "image/app_icon.h"

#include <algorithm>
#include <cmath>

#include "image/png_encoder.h"
#include "image/textures.h"

namespace assetgen {
namespace {

// Bilinear, with u, v in 0..1 over the whole picture and edges clamped.
Rgb Sample(const Image& image, double u, double v) {
    // Pixel centres lie at half units, hence the 0.5: in a picture 512 wide, u = 0.5 gives 255.5,
    // midway between columns 255 and 256. Clamping comes before the cast so that truncation rounds
    // down and the index stays in range.
    const double x = std::clamp(u * image.Width() - 0.5, 0.0, image.Width() - 1.0);
    const double y = std::clamp(v * image.Height() - 0.5, 0.0, image.Height() - 1.0);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, image.Width() - 1), y1 = std::min(y0 + 1, image.Height() - 1);
    const double fx = x - x0, fy = y - y0;
    return Mix(Mix(image.At(x0, y0), image.At(x1, y0), fx), Mix(image.At(x0, y1), image.At(x1, y1), fx), fy);
}

// How much of the pixel around (x, y), in units of the icon's side, lies inside
// a square with rounded corners and a small margin: 0..1, smooth at the edge.
double FaceCoverage(double x, double y, double pixel) {
    constexpr double kMargin = 0.04, kRadius = 0.16;
    // Half the side of the inner square, 0.3, from which the radius reaches out. At (0.5, 0.04) dy
    // is 0.16, so outside is 0 and coverage 0.5; at (0.04, 0.04) the distance is about 0.226,
    // which leaves 0.066 outside the curve.
    const double inner = 0.5 - kMargin - kRadius;
    const double dx = std::max(std::abs(x - 0.5) - inner, 0.0);
    const double dy = std::max(std::abs(y - 0.5) - inner, 0.0);
    const double outside = std::sqrt(dx * dx + dy * dy) - kRadius;
    return Clamp01(0.5 - outside / pixel);
}

}  // namespace

std::vector<std::uint8_t> ComposeIcon(const Image& landscape, const Image& star, int size) {
    constexpr int kSamples = 4;
    constexpr double kStarX = 0.70, kStarY = 0.30, kStarSide = 0.62;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(size) * size * 4);
    const double pixel = 1.0 / size;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgb colour;
            double coverage = 0.0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = (px + (sx + 0.5) / kSamples) * pixel;
                    const double y = (py + (sy + 0.5) / kSamples) * pixel;
                    // The edge ramp is one sample wide, not one pixel, because the grid already
                    // averages over the pixel.
                    const double inside = FaceCoverage(x, y, pixel / kSamples);
                    // The star is light on black: it adds, as the show draws it.
                    const Rgb lit = Sample(landscape, x, y) +
                                    Sample(star, (x - kStarX) / kStarSide + 0.5, (y - kStarY) / kStarSide + 0.5);
                    colour = colour + lit * inside;
                    coverage += inside;
                }
            }
            const double alpha = coverage / (kSamples * kSamples);
            // Dividing by coverage undoes the weighting, so edge pixels keep their full colour: 8
            // of 16 samples inside with colour c sum to 8c, which gives c with alpha 0.5. With no
            // coverage the pixel is transparent black and the division is skipped.
            const Rgb straight = coverage > 0.0 ? colour * (1.0 / coverage) : Rgb{};
            for (double channel : {straight.r, straight.g, straight.b, alpha})
                rgba.push_back(static_cast<std::uint8_t>(std::lround(Clamp01(channel) * 255.0)));
        }
    }
    return rgba;
}

const std::vector<int>& IconSizes() {
    static const std::vector<int> sizes = {48, 128, 256};
    return sizes;
}

std::vector<IconFile> MakeIconFiles() {
    const Image landscape = MakeLandscape();
    const Image star = MakeStarSprite();
    std::vector<IconFile> files;
    for (int size : IconSizes()) {
        const std::string side = std::to_string(size);
        files.push_back({size, "icons/" + side + "x" + side + "/show.png",
                         EncodePng(size, size, ComposeIcon(landscape, star, size))});
    }
    return files;
}

}  // namespace assetgen
