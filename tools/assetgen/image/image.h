#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

struct Rgb {
    double r = 0.0, g = 0.0, b = 0.0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb Mix(Rgb a, Rgb b, double t) { return a + (b + a * -1.0) * t; }

double Clamp01(double v);
double SmoothStep(double edge0, double edge1, double x);

// An RGB picture with channels in 0..1, row 0 at the top.
class Image {
public:
    Image(int width, int height);

    // Fills every pixel with the average of samples x samples evaluations of
    // shade(x, y), where x, y are in pixels from the top-left corner (0..width).
    static Image Shade(int width, int height, int samples, const std::function<Rgb(double, double)>& shade);

    int Width() const { return width; }
    int Height() const { return height; }
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void Set(int x, int y, Rgb c) { pixels[static_cast<std::size_t>(y) * width + x] = c; }

    // Rows of R, G, B bytes, each channel clamped to 0..1 and rounded.
    std::vector<std::uint8_t> ToRgb8() const;

private:
    int width;
    int height;
    std::vector<Rgb> pixels;
};

}  // namespace assetgen
