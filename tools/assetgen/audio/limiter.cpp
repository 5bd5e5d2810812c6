#include "audio/limiter.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace assetgen {

void LimitPeaks(std::vector<float>& left, std::vector<float>& right, int sampleRate, double ceiling, double lookahead,
                double release) {
    const std::size_t n = std::min(left.size(), right.size());
    const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(lookahead * sampleRate));

    // The gain each sample needs on its own.
    std::vector<double> needed(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double peak = std::max(std::abs(static_cast<double>(left[i])), std::abs(static_cast<double>(right[i])));
        needed[i] = peak > ceiling ? ceiling / peak : 1.0;
    }

    // Smallest need over [i, i + window], by a monotonic queue of indices.
    std::vector<double> ahead(n);
    std::deque<std::size_t> queue;
    std::size_t pushed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        while (pushed < n && pushed <= i + window) {
            while (!queue.empty() && needed[queue.back()] >= needed[pushed]) queue.pop_back();
            queue.push_back(pushed++);
        }
        while (queue.front() < i) queue.pop_front();
        ahead[i] = needed[queue.front()];
    }

    // A moving average over the last `window` values of `ahead` never exceeds
    // what sample i needs, because every one of them looked at least as far as i.
    const double releaseStep = 1.0 - std::exp(-1.0 / (release * sampleRate));
    double running = 0.0;
    double gain = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        running += ahead[i];
        if (i >= window) running -= ahead[i - window];
        const std::size_t span = std::min(i + 1, window);
        const double smooth = std::min(running / static_cast<double>(span), needed[i]);
        gain = std::min(smooth, gain + (1.0 - gain) * releaseStep);
        left[i] = static_cast<float>(left[i] * gain);
        right[i] = static_cast<float>(right[i] * gain);
    }
}

}  // namespace assetgen
