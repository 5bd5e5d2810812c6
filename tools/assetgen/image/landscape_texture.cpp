/*
 * Paints a sunset landscape as a pure function of position, with y growing downwards.
 * MakeLandscape picks one layer per sample, nearest first: hill, lake, mountain, then sky; the
 * trees go over the result. MountainTop and HillTop give the crest lines that both the choice and
 * the shading use, and the lake calls SkyAt again for its reflection. The noise seeds are fixed,
 * so the layers line up from sample to sample.
 */
#include <cmath>

#include "image/noise.h"
#include "image/textures.h"
#include "random.h"

namespace assetgen {
namespace {

constexpr int kSize = 512;
constexpr double kHorizon = 300.0;
constexpr double kSunX = 330.0;
constexpr double kSunY = 262.0;
constexpr double kSunRadius = 34.0;

Rgb SkyAt(double x, double y) {
    const double t = Clamp01(y / kHorizon);
    const Rgb top{0.05, 0.07, 0.28};
    const Rgb middle{0.42, 0.26, 0.55};
    const Rgb low{1.0, 0.58, 0.30};
    // The two blends meet at t = 0.6, which is y = 180; y = 240 gives t = 0.8, halfway from middle
    // to low.
    Rgb sky = t < 0.6 ? Mix(top, middle, t / 0.6) : Mix(middle, low, (t - 0.6) / 0.4);

    // Stars in the dark upper sky.
    const double cell = 14.0;
    const double cx = std::floor(x / cell);
    const double cy = std::floor(y / cell);
    const std::uint64_t h = HashCell(static_cast<std::int64_t>(cx), static_cast<std::int64_t>(cy), 71);
    // A cell holds a star when the low three hash bits are zero, one value in eight. Position and
    // brightness come from other bits, so they do not depend on that test.
    if ((h & 7) == 0) {
        // The star stays within 0.2 to 0.8 of the cell, at least 2.8 pixels from its border. There
        // its light has faded to about 0.00006, so looking at the sample's own cell is enough and
        // no star is cut off.
        const double sx = (cx + 0.2 + 0.6 * ((h >> 8) & 255) / 255.0) * cell;
        const double sy = (cy + 0.2 + 0.6 * ((h >> 16) & 255) / 255.0) * cell;
        const double d = std::hypot(x - sx, y - sy);
        const double bright = (1.0 - t) * (1.0 - t) * (0.5 + 0.5 * ((h >> 24) & 255) / 255.0);
        sky = sky + Rgb{1.0, 0.95, 0.85} * (bright * std::exp(-d * d / 0.8));
    }

    // The sun with its glow.
    const double ds = std::hypot(x - kSunX, y - kSunY);
    const double disc = SmoothStep(kSunRadius + 1.0, kSunRadius - 1.0, ds);
    sky = Mix(sky, Rgb{1.0, 0.93, 0.62}, disc);
    sky = sky + Rgb{1.0, 0.6, 0.25} * (0.55 * std::exp(-ds / 60.0));

    // Long clouds lit from below.
    const double n = FractalNoise(x / 110.0, y / 22.0, 5, 5);
    const double cloud = SmoothStep(0.55, 0.75, n) * SmoothStep(40.0, 120.0, y) * SmoothStep(280.0, 200.0, y);
    const Rgb cloudColour = Mix(Rgb{0.55, 0.3, 0.45}, Rgb{1.0, 0.62, 0.45}, Clamp01((y - 120.0) / 140.0));
    return Mix(sky, cloudColour, cloud * 0.85);
}

double MountainTop(double x) {
    // Subtracting raises the crest, since y grows downwards: the last term lifts a peak of 40
    // pixels at x = 140, down to about 15 at x = 200.
    return 215.0 + 70.0 * FractalNoise(x / 120.0, 3.5, 11, 6, 0.55) - 40.0 * std::exp(-std::pow((x - 140.0) / 60.0, 2));
}

double HillTop(double x) { return 345.0 - 28.0 * std::sin(x / 85.0 + 0.6) - 18.0 * FractalNoise(x / 60.0, 8.0, 23, 4); }

Rgb MountainAt(double x, double y) {
    const double top = MountainTop(x);
    const double depth = Clamp01((y - top) / 90.0);
    // Faces and gullies run down and away from the crest.
    const double faces = FractalNoise((x + 0.9 * (y - top)) / 28.0, y / 70.0, 33, 4);
    const double lit = Clamp01(0.5 + 1.6 * (faces - 0.5));
    const Rgb shadow{0.16, 0.11, 0.30};
    const Rgb light{0.50, 0.32, 0.46};
    Rgb rock = Mix(shadow, light, lit * (1.0 - depth * 0.5));
    // Snow only on what rises above the snow line.
    const double snowLine = 226.0 + 8.0 * FractalNoise(x / 14.0, y / 14.0, 31, 3);
    // The edges are reversed, so snow is full from 3 pixels above the line and gone at the line
    // itself.
    rock = Mix(rock, Rgb{0.95, 0.82, 0.86} * (0.6 + 0.4 * lit), SmoothStep(snowLine, snowLine - 3.0, y));
    // Haze towards the horizon.
    return Mix(rock, Rgb{0.95, 0.55, 0.40}, 0.35 * depth);
}

Rgb LakeAt(double x, double y) {
    // The sky mirrored, darker, broken by ripples.
    const double mirror = 2.0 * kHorizon - y;
    const double ripple = 3.0 * std::sin(y * 1.7 + 4.0 * FractalNoise(x / 30.0, y / 3.0, 41, 3));
    Rgb water = SkyAt(x + ripple, mirror) * 0.7;
    const double glitter = FractalNoise(x / 4.0, y / 1.5, 43, 2);
    // The glitter path widens towards the viewer: its width is 20 at the horizon and 44 at 20
    // pixels below it.
    const double path = std::exp(-std::pow((x - kSunX) / (20.0 + (y - kHorizon) * 1.2), 2));
    water = water + Rgb{1.0, 0.8, 0.5} * (path * SmoothStep(0.55, 0.8, glitter) * 0.8);
    return water;
}

// Expects y at or below the crest, as MakeLandscape ensures; above it the rim's exponential would
// grow instead of fading.
Rgb HillAt(double x, double y) {
    const double top = HillTop(x);
    const double grass = FractalNoise(x / 9.0, y / 5.0, 53, 4);
    const Rgb dark{0.06, 0.18, 0.10};
    const Rgb lit{0.22, 0.42, 0.16};
    Rgb hill = Mix(dark, lit, Clamp01(0.3 + 0.8 * grass - (y - top) / 260.0));
    // A rim of sunset light along the crest.
    hill = hill + Rgb{0.7, 0.4, 0.15} * (0.6 * std::exp(-(y - top) / 5.0));
    // Fields: stripes that run towards the sun.
    if (y > 410.0) {
        // Dividing by depth makes the stripes converge at x = 330, y = 260, close to the sun's
        // centre. One stripe period is about 52 pixels wide at y = 410 and 87 at y = 510. The
        // blend starts from zero at 410, so the fields begin without a seam.
        const double across = (x - kSunX) / (y - kHorizon + 40.0);
        const double stripe = 0.5 + 0.5 * std::sin(across * 18.0);
        const Rgb wheat{0.62, 0.52, 0.18};
        hill = Mix(hill, Mix(hill, wheat, 0.8), SmoothStep(0.4, 0.6, stripe) * SmoothStep(410.0, 440.0, y));
    }
    return hill;
}

Rgb TreeOver(Rgb base, double x, double y) {
    struct Tree {
        double x, ground, size;
    };
    const Tree trees[] = {{78.0, 0.0, 1.0}, {112.0, 0.0, 0.7}, {452.0, 0.0, 0.85}};
    for (const Tree& t : trees) {
        // The foot sits 6 pixels below the crest at the trunk's centre, so the tree does not float
        // where the hill slopes.
        const double ground = HillTop(t.x) + 6.0;
        const double trunkTop = ground - 34.0 * t.size;
        const bool trunk = std::abs(x - t.x) < 3.0 * t.size && y > trunkTop && y < ground;
        const double cy = trunkTop - 14.0 * t.size;
        const double crown =
            std::hypot((x - t.x) / 1.2, y - cy) - (24.0 + 6.0 * FractalNoise(x / 6.0, y / 6.0, 61, 2)) * t.size;
        // The crown value is roughly a distance to the leaf edge, negative inside. The outer 3
        // units blend at 0.7 to soften the outline; the trunk and the inner crown cover fully.
        if (trunk || crown < 0.0) base = Mix(base, Rgb{0.03, 0.06, 0.04}, crown < -3.0 || trunk ? 1.0 : 0.7);
    }
    return base;
}

}  // namespace

Image MakeLandscape() {
    return Image::Shade(kSize, kSize, 3, [](double x, double y) {
        Rgb colour;
        // The order decides what hides what: the hill may cover the lake, and testing the horizon
        // before the crest keeps mountains from showing below the waterline. These hard borders
        // are smoothed by the nine samples per pixel.
        if (y >= HillTop(x))
            colour = HillAt(x, y);
        else if (y >= kHorizon)
            colour = LakeAt(x, y);
        else if (y >= MountainTop(x))
            colour = MountainAt(x, y);
        else
            colour = SkyAt(x, y);
        return TreeOver(colour, x, y);
    });
}

}  // namespace assetgen
