/*
 * Holds the picture type that the textures are computed into, and its conversion to bytes. Shade
 * averages a colour function over a grid in each pixel, on several threads, and ToRgb8 clamps only
 * at the end, so values above 1 survive until then.
 */
#include "image/image.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace assetgen {

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// The edges must differ, as their difference is the divisor. Passing the larger first gives a
// falling ramp: edges 35 and 33 give 0 at 35, 0.5 at 34 and 1 at 33.
double SmoothStep(double edge0, double edge1, double x) {
    const double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

Image::Image(int width, int height) : width(width), height(height), pixels(static_cast<std::size_t>(width) * height) {}

// The shade function is called from several threads at once, so it must not change shared state.
Image Image::Shade(int width, int height, int samples, const std::function<Rgb(double, double)>& shade) {
    Image image(width, height);
    const double step = 1.0 / samples;
    const double weight = 1.0 / (samples * samples);
    // Pixels are independent, so rows are split over threads without changing a bit.
    auto shadeRows = [&](int first, int stride) {
        for (int y = first; y < height; y += stride) {
            for (int x = 0; x < width; ++x) {
                Rgb sum;
                for (int sy = 0; sy < samples; ++sy)
                    for (int sx = 0; sx < samples; ++sx)
                        sum = sum + shade(x + (sx + 0.5) * step, y + (sy + 0.5) * step);
                image.Set(x, y, sum * weight);
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the lower bound still leaves
    // this thread to do the work.
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    std::vector<std::thread> threads;
    // With four workers, thread 1 takes rows 1, 5, 9 and so on, which spreads costly regions
    // evenly.
    for (int i = 1; i < workers; ++i) threads.emplace_back(shadeRows, i, workers);
    shadeRows(0, workers);
    for (std::thread& t : threads) t.join();
    return image;
}

std::vector<std::uint8_t> Image::ToRgb8() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels.size() * 3);
    for (const Rgb& p : pixels) {
        bytes.push_back(static_cast<std::uint8_t>(std::lround(Clamp01(p.r) * 255.0)));
        bytes.push_back(static_cast<std::uint8_t>(std::lround(Clamp01(p.g) * 255.0)));
        bytes.push_back(static_cast<std::uint8_t>(std::lround(Clamp01(p.b) * 255.0)));
    }
    return bytes;
}

}  // namespace assetgen
