#include <cmath>

#include "image/textures.h"

namespace assetgen {
namespace {

constexpr int kSize = 256;
constexpr double kRadius = 104.0;  // nothing beyond: the border blocks stay black
constexpr double kPi = 3.14159265358979323846;

double Window(double r) { return r >= 1.0 ? 0.0 : (1.0 - r * r) * (1.0 - r * r); }

// A thin ray along the angle `direction`, fading along its length.
double Ray(double dx, double dy, double direction, double width, double length) {
    const double along = dx * std::cos(direction) + dy * std::sin(direction);
    const double across = -dx * std::sin(direction) + dy * std::cos(direction);
    const double reach = std::abs(along);
    const double thin = width * (1.0 + reach * 0.02);  // a little wider further out
    return std::exp(-(across * across) / (thin * thin)) * std::exp(-reach / length);
}

}  // namespace

Image MakeStarSprite() {
    const double centre = kSize * 0.5;
    return Image::Shade(kSize, kSize, 3, [&](double x, double y) {
        const double dx = x - centre;
        const double dy = y - centre;
        const double r = std::hypot(dx, dy);
        const double window = Window(r / kRadius);
        if (window <= 0.0) return Rgb{};
        const double core = std::exp(-(r * r) / (7.0 * 7.0));
        const double glow = 0.55 * std::exp(-r / 16.0);
        const double halo = 0.22 * std::exp(-r / 42.0);
        double rays = 0.0;
        // Each ray runs both ways from the centre: two make a cross.
        for (int i = 0; i < 2; ++i) rays += 0.85 * Ray(dx, dy, i * kPi * 0.5, 1.1, 30.0);
        for (int i = 0; i < 2; ++i) rays += 0.35 * Ray(dx, dy, kPi * 0.25 + i * kPi * 0.5, 0.9, 18.0);
        const Rgb white{1.0, 1.0, 1.0};
        const Rgb blue{0.62, 0.78, 1.0};
        const Rgb colour = white * (core * 1.2 + rays) + Mix(blue, white, 0.5) * glow + blue * halo;
        return colour * window;
    });
}

}  // namespace assetgen
