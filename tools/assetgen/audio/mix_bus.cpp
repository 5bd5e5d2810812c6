/*
 * Runs the song's effects over whole buffers, frame by frame. The reverb and the echo read one
 * buffer and add only their wet signal to another, while ducking rescales its buffer in place.
 * Reverb and echo stop with the last input frame, so a tail is heard only within the buffer's
 * length.
 */
#include "audio/mix_bus.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/dsp.h"

namespace assetgen {
namespace {

// Ring buffer in which Read returns the value written `length` writes ago. Each frame must Read
// before it Writes, because Write replaces that value and moves on; the length must be at least 1.
class DelayLine {
public:
    explicit DelayLine(std::size_t length) : samples(length, 0.0) {}
    double Read() const { return samples[position]; }
    void Write(double v) {
        samples[position] = v;
        position = position + 1 == samples.size() ? 0 : position + 1;
    }

private:
    std::vector<double> samples;
    std::size_t position = 0;
};

// In-place fast Walsh-Hadamard transform of 8 values, scaled to keep energy.
void Hadamard8(std::array<double, 8>& v) {
    for (std::size_t h = 1; h < 8; h *= 2)
        for (std::size_t i = 0; i < 8; i += 2 * h)
            for (std::size_t j = i; j < i + h; ++j) {
                const double a = v[j];
                const double b = v[j + h];
                v[j] = a + b;
                v[j + h] = a - b;
            }
    for (double& x : v) x *= 0.35355339059327373;  // 1 / sqrt(8)
}

}  // namespace

void AddReverb(const StereoBuffer& input, StereoBuffer& out, double seconds, double gain) {
    // Mutually prime lengths (about 27 to 47 ms) so the echoes never line up.
    const std::size_t lengths[8] = {1201, 1327, 1451, 1559, 1693, 1801, 1949, 2083};
    std::vector<DelayLine> lines;
    std::array<double, 8> feedback{};
    for (int k = 0; k < 8; ++k) {
        lines.emplace_back(lengths[k]);
        // A longer line loses more per trip, so all eight fade at the same rate. A line lasting a
        // tenth of `seconds` gets 10^-0.3, about 0.5.
        feedback[k] = std::pow(10.0, -3.0 * static_cast<double>(lengths[k]) / (seconds * kSampleRate));
    }
    std::array<double, 8> damp{};
    Biquad lowCutL, lowCutR;
    lowCutL.SetHighpass(180.0, 0.7);
    lowCutR.SetHighpass(180.0, 0.7);
    const std::size_t preDelay = FrameAt(0.018);
    const std::size_t n = input.Frames();
    for (std::size_t i = 0; i < n; ++i) {
        const double inL = i >= preDelay ? lowCutL.Process(input.left[i - preDelay]) : 0.0;
        const double inR = i >= preDelay ? lowCutR.Process(input.right[i - preDelay]) : 0.0;
        std::array<double, 8> v;
        for (int k = 0; k < 8; ++k) {
            // One-pole low-pass in the loop: highs die first, as in a room.
            damp[k] += 0.45 * (lines[k].Read() - damp[k]);
            v[k] = damp[k] * feedback[k];
        }
        // The outputs are tapped before Hadamard8 overwrites v.
        const double wetL = v[0] - v[2] + v[4] - v[6];
        const double wetR = v[1] - v[3] + v[5] - v[7];
        Hadamard8(v);
        for (int k = 0; k < 8; ++k) lines[k].Write(v[k] + ((k & 1) ? inR : inL));
        out.Add(i, wetL * gain * 0.5, wetR * gain * 0.5);
    }
}

void AddPingPongDelay(const StereoBuffer& input, StereoBuffer& out, double delay, double feedback, double gain) {
    const std::size_t length = FrameAt(delay);
    DelayLine left(length), right(length);
    double toneL = 0.0, toneR = 0.0;
    const std::size_t n = input.Frames();
    for (std::size_t i = 0; i < n; ++i) {
        const double echoL = left.Read();
        const double echoR = right.Read();
        toneL += 0.5 * (echoL - toneL);
        toneR += 0.5 * (echoR - toneR);
        // The input enters on the left; each echo crosses to the other side.
        left.Write((input.left[i] + input.right[i]) * 0.5 + toneR * feedback);
        right.Write(toneL * feedback);
        out.Add(i, echoL * gain, echoR * gain);
    }
}

void DuckUnderKicks(StereoBuffer& bus, const std::vector<double>& kickTimes, double depth, double recovery) {
    // The index only moves forward, so kickTimes must be in ascending order.
    std::size_t next = 0;
    double lastKick = -1e9;
    const std::size_t n = bus.Frames();
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        while (next < kickTimes.size() && kickTimes[next] <= t) lastKick = kickTimes[next++];
        const double since = t - lastKick;
        // The last factor starts at 0.3 and reaches 1 after 2.8 ms, which softens the onset. With
        // depth 0.45 and recovery 0.16 the gain is 0.865 at the kick, about 0.56 at 2.8 ms and
        // 0.83 after 0.16 s.
        const double gain = 1.0 - depth * std::exp(-since / recovery) * std::min(1.0, since / 0.004 + 0.3);
        bus.left[i] = static_cast<float>(bus.left[i] * gain);
        bus.right[i] = static_cast<float>(bus.right[i] * gain);
    }
}

}  // namespace assetgen
