#include <cmath>

#include "image/textures.h"

namespace assetgen {
namespace {

constexpr int kSize = 256;
// The light ends at this radius (pixels), two JPEG blocks inside the border,
// so the blocks on the border hold nothing but black.
constexpr double kRadius = 104.0;

struct GlowStyle {
    Rgb hue;
    double coreWidth;  // fraction of kRadius
    double haloWidth;
    double haloLevel;
};

const GlowStyle kStyles[4] = {
    {{1.00, 0.50, 0.10}, 0.16, 0.62, 0.80},  // amber
    {{0.16, 0.52, 1.00}, 0.14, 0.70, 0.85},  // blue
    {{1.00, 0.20, 0.66}, 0.17, 0.60, 0.80},  // magenta
    {{0.28, 1.00, 0.34}, 0.13, 0.66, 0.75},  // green
};

// 1 at the centre, 0 with zero slope at r = 1.
double Window(double r) { return r >= 1.0 ? 0.0 : (1.0 - r * r) * (1.0 - r * r); }

}  // namespace

Image MakeGlowSprite(int kind) {
    const GlowStyle& style = kStyles[(kind - 1) & 3];
    const double centre = kSize * 0.5;
    return Image::Shade(kSize, kSize, 2, [&](double x, double y) {
        const double r = std::hypot(x - centre, y - centre) / kRadius;
        const double window = Window(r);
        if (window <= 0.0) return Rgb{};
        const double core = std::exp(-(r * r) / (style.coreWidth * style.coreWidth));
        const double halo = style.haloLevel * std::exp(-std::pow(r / style.haloWidth, 1.3));
        // The core burns towards white; the halo keeps the colour.
        const Rgb white{1.0, 0.96, 0.9};
        const Rgb colour = style.hue * halo + Mix(style.hue, white, 0.7) * core;
        return colour * window;
    });
}

}  // namespace assetgen
