#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

inline std::size_t FrameAt(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kSampleRate)); }

// Two channels of float samples, one vector each.
struct StereoBuffer {
    explicit StereoBuffer(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}

    std::size_t Frames() const { return left.size(); }

    // Adds to frame i; frames past the end are dropped so voices need not clip their tails.
    void Add(std::size_t i, double l, double r) {
        if (i < left.size()) {
            left[i] += static_cast<float>(l);
            right[i] += static_cast<float>(r);
        }
    }

    void Mix(const StereoBuffer& other, double gain) {
        for (std::size_t i = 0; i < left.size() && i < other.left.size(); ++i) {
            left[i] += static_cast<float>(other.left[i] * gain);
            right[i] += static_cast<float>(other.right[i] * gain);
        }
    }

    std::vector<float> left;
    std::vector<float> right;
};

// Where a voice plays: a dry bus and up to two effect sends, each with its own gain.
struct Destination {
    struct Tap {
        StereoBuffer* buffer = nullptr;
        double gain = 0.0;
    };
    Tap taps[3];

    void Put(std::size_t i, double l, double r) const {
        for (const Tap& t : taps)
            if (t.buffer && t.gain != 0.0) t.buffer->Add(i, l * t.gain, r * t.gain);
    }
};

// Equal-power pan, pan in [-1, 1].
inline void Pan(double pan, double& l, double& r) {
    const double angle = (pan + 1.0) * 0.25 * 3.14159265358979323846;
    l = std::cos(angle) * 1.41421356237309515;
    r = std::sin(angle) * 1.41421356237309515;
}

}  // namespace assetgen
