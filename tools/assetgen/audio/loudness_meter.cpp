/*
 * Measures how loud a stereo signal sounds and how high its samples reach. IntegratedLoudness
 * filters each channel, gathers the power of 100 ms steps, joins them into overlapping blocks and
 * averages the blocks in two gating passes, the second with a threshold taken from the result of
 * the first. Averaging is done on power, and ToLufs converts only for comparisons and for the
 * result. The filters start from silence at the first measured frame.
 */
#include "audio/loudness_meter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/dsp.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The two K-weighting stages, designed for any sample rate from their analogue
// prototypes (a high shelf of about +4 dB above 1.5 kHz, a high-pass near 38 Hz).
void KWeighting(int sampleRate, Biquad& shelf, Biquad& highpass) {
    {
        const double f0 = 1681.974450955533;
        const double gainDb = 3.999843853973347;
        const double q = 0.7071752369554196;
        const double k = std::tan(kPi * f0 / sampleRate);
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        shelf.SetCoefficients((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                              2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0);
    }
    {
        const double f0 = 38.13547087602444;
        const double q = 0.5003270373238773;
        const double k = std::tan(kPi * f0 / sampleRate);
        const double a0 = 1.0 + k / q + k * k;
        // The first three coefficients sum to 0, so a constant offset is removed.
        highpass.SetCoefficients(1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0);
    }
}

double ToLufs(double power) { return -0.691 + 10.0 * std::log10(power); }

}  // namespace

double IntegratedLoudness(const std::vector<float>& left, const std::vector<float>& right, int sampleRate,
                          std::size_t first, std::size_t count) {
    const std::size_t total = std::min(left.size(), right.size());
    // Clamping first before count keeps the subtraction from wrapping below zero, and the default
    // count is trimmed to whatever remains.
    first = std::min(first, total);
    count = std::min(count, total - first);

    // Mean square of each 100 ms step, both channels summed (weight 1 each).
    const std::size_t step = static_cast<std::size_t>(sampleRate) / 10;
    Biquad shelfL, highL, shelfR, highR;
    KWeighting(sampleRate, shelfL, highL);
    KWeighting(sampleRate, shelfR, highR);
    std::vector<double> stepPower;
    double sum = 0.0;
    std::size_t inStep = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        const double l = highL.Process(shelfL.Process(left[i]));
        const double r = highR.Process(shelfR.Process(right[i]));
        sum += l * l + r * r;
        // A last step that is not full is dropped.
        if (++inStep == step) {
            stepPower.push_back(sum / static_cast<double>(step));
            sum = 0.0;
            inStep = 0;
        }
    }

    // 400 ms blocks overlapping by 75%: four consecutive steps.
    std::vector<double> blocks;
    // Adding 4 to j avoids an unsigned underflow with fewer than four steps; then there are no
    // blocks and the result is -infinity. Ten steps give seven blocks.
    for (std::size_t j = 0; j + 4 <= stepPower.size(); ++j)
        blocks.push_back((stepPower[j] + stepPower[j + 1] + stepPower[j + 2] + stepPower[j + 3]) * 0.25);

    auto gatedMean = [&](double threshold, double& mean) {
        double s = 0.0;
        std::size_t n = 0;
        for (double p : blocks)
            if (p > 0.0 && ToLufs(p) > threshold) {
                s += p;
                ++n;
            }
        mean = n ? s / static_cast<double>(n) : 0.0;
        return n > 0;
    };
    double mean = 0.0;
    if (!gatedMean(-70.0, mean)) return -std::numeric_limits<double>::infinity();
    // A first mean of -20 LUFS puts the second gate at -30. A mean of -65 would put it at -75, so
    // the maximum below holds it at -70.
    const double relative = ToLufs(mean) - 10.0;
    if (!gatedMean(std::max(-70.0, relative), mean)) return -std::numeric_limits<double>::infinity();
    return ToLufs(mean);
}

double SamplePeak(const std::vector<float>& left, const std::vector<float>& right) {
    double peak = 0.0;
    for (float v : left) peak = std::max(peak, static_cast<double>(std::abs(v)));
    for (float v : right) peak = std::max(peak, static_cast<double>(std::abs(v)));
    return peak;
}

}  // namespace assetgen
