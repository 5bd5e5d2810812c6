// The meter and the limiter decide the soundtrack's loudness and peaks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tools/assetgen/audio/limiter.h"
#include "tools/assetgen/audio/loudness_meter.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

void AppendSine(std::vector<float>& channel, double seconds, double amplitude, double hz = 997.0) {
    const auto n = static_cast<std::size_t>(seconds * kRate);
    const std::size_t start = channel.size();
    for (std::size_t i = 0; i < n; ++i)
        channel.push_back(
            static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * static_cast<double>(start + i) / kRate)));
}

void AppendSilence(std::vector<float>& channel, double seconds) {
    channel.resize(channel.size() + static_cast<std::size_t>(seconds * kRate), 0.0f);
}

// Reference points of ITU-R BS.1770: a full-scale 997 Hz sine in one front
// channel reads -3.01 LUFS; in both, 3 dB more.
TEST(LoudnessMeter, ReadsReferenceTones) {
    const struct {
        double left, right, lufs;
    } cases[] = {{1.0, 0.0, -3.01}, {1.0, 1.0, 0.0}, {0.1, 0.1, -20.0}, {0.0, 0.01, -43.01}};
    for (const auto& c : cases) {
        std::vector<float> l, r;
        AppendSine(l, 5.0, c.left);
        AppendSine(r, 5.0, c.right);
        EXPECT_NEAR(assetgen::IntegratedLoudness(l, r, kRate), c.lufs, 0.05) << c.left << " / " << c.right;
    }
}

TEST(LoudnessMeter, GatesOutSilenceAndQuietPassages) {
    std::vector<float> l, r;
    AppendSine(l, 10.0, 0.1);
    AppendSilence(l, 10.0);      // below the absolute gate
    AppendSine(l, 10.0, 0.001);  // 40 LU down: below the relative gate
    r = l;
    EXPECT_NEAR(assetgen::IntegratedLoudness(l, r, kRate), -20.0, 0.1);
    // The same signal measured over its loud part only.
    EXPECT_NEAR(assetgen::IntegratedLoudness(l, r, kRate, 0, 10 * kRate), -20.0, 0.05);

    std::vector<float> quiet(5 * kRate, 0.0f);
    EXPECT_EQ(assetgen::IntegratedLoudness(quiet, quiet, kRate), -std::numeric_limits<double>::infinity());
}

TEST(Limiter, HoldsTheCeilingSmoothlyAndLeavesQuietPartsAlone) {
    std::vector<float> l, r;
    AppendSine(l, 2.0, 0.2, 220.0);
    AppendSine(l, 1.0, 1.8, 55.0);  // a loud burst from 2 s to 3 s
    AppendSine(l, 2.0, 0.2, 220.0);
    r = l;
    const std::size_t spike = 5003;
    r[spike] = 3.0f;  // a lone spike in one channel
    const std::vector<float> before = l;
    const double ceiling = 0.7;
    assetgen::LimitPeaks(l, r, kRate, ceiling, 0.004, 0.1);

    double peak = 0.0;
    for (std::size_t i = 0; i < l.size(); ++i)
        peak = std::max({peak, std::abs(static_cast<double>(l[i])), std::abs(static_cast<double>(r[i]))});
    EXPECT_LE(peak, ceiling * (1.0 + 1e-6));

    // Both channels take the same gain, so the stereo image stays put.
    ASSERT_GT(std::abs(before[spike]), 0.01f);
    EXPECT_LE(l[spike] / before[spike], ceiling / 3.0 + 1e-6);

    // Before the spike and long after the burst the signal passes as it was.
    auto gainAt = [&](std::size_t i) { return static_cast<double>(l[i]) / before[i]; };
    for (double t : {0.05, 4.5, 4.9}) {
        std::size_t i = static_cast<std::size_t>(t * kRate);
        while (std::abs(before[i]) < 0.05f) ++i;
        EXPECT_NEAR(gainAt(i), 1.0, 1e-3) << "at " << t << " s";
    }

    // No click: into the burst the gain falls over the look-ahead, not at once.
    double jump = 0.0;
    for (std::size_t i = 2 * kRate - 400; i < 2 * kRate + 400; ++i)
        if (std::abs(before[i]) > 0.05f && std::abs(before[i + 1]) > 0.05f)
            jump = std::max(jump, std::abs(gainAt(i + 1) - gainAt(i)));
    EXPECT_LT(jump, 0.02);
}

}  // namespace
