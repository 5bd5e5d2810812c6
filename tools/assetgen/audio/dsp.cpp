/*
 * Makes and shapes sound one sample per call: oscillators supply waves, filters colour them and
 * envelopes set their level. Objects carry state from call to call, so one instance serves one
 * voice and one channel. The oscillator methods compute the sample from the current phase first
 * and then call Advance, so the first sample lies at the start phase. Setting new filter
 * coefficients leaves the stored history alone.
 */
#include "audio/dsp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/audio_buffer.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Removes the step discontinuity of a naive wave near phase 0.
double PolyBlep(double t, double dt) {
    // At t = 0 this gives -1 and just below t = 1 almost +1, so in Saw both sides of the wrap land
    // near 0 instead of jumping from 1 to -1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double SineOfCycles(double cycles) {
    constexpr int kTableSize = 4096;
    // The static is built once, even when two threads arrive together. The extra last entry gives
    // index 4095 a right-hand neighbour to interpolate towards.
    static const std::vector<double> table = [] {
        std::vector<double> t(kTableSize + 1);
        for (int i = 0; i <= kTableSize; ++i) t[i] = std::sin(2.0 * kPi * i / kTableSize);
        return t;
    }();
    const double position = (cycles - std::floor(cycles)) * kTableSize;
    const auto index = static_cast<std::size_t>(position);
    const double fraction = position - static_cast<double>(index);
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

double Oscillator::Advance(double hz) {
    const double dt = hz / kSampleRate;
    phase += dt;
    if (phase >= 1.0) phase -= std::floor(phase);
    return dt;
}

double Oscillator::Sine(double hz) {
    const double value = SineOfCycles(phase);
    Advance(hz);
    return value;
}

double Oscillator::Saw(double hz) {
    const double dt = hz / kSampleRate;
    const double value = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    Advance(hz);
    return value;
}

double Oscillator::Square(double hz) {
    const double dt = hz / kSampleRate;
    double value = phase < 0.5 ? 1.0 : -1.0;
    value += PolyBlep(phase, dt);
    // The falling edge at phase 0.5 is moved to 0 so that the same correction applies, subtracted
    // because this step goes down.
    double shifted = phase + 0.5;
    if (shifted >= 1.0) shifted -= 1.0;
    value -= PolyBlep(shifted, dt);
    Advance(hz);
    return value;
}

double Oscillator::Triangle(double hz) {
    const double value = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    Advance(hz);
    return value;
}

void Biquad::SetCoefficients(double nb0, double nb1, double nb2, double na1, double na2) {
    b0 = nb0;
    b1 = nb1;
    b2 = nb2;
    a1 = na1;
    a2 = na2;
}

void Biquad::SetLowpass(double hz, double q) {
    const double w = 2.0 * kPi * hz / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    SetCoefficients((1.0 - c) * 0.5 / a0, (1.0 - c) / a0, (1.0 - c) * 0.5 / a0, -2.0 * c / a0, (1.0 - alpha) / a0);
}

void Biquad::SetHighpass(double hz, double q) {
    const double w = 2.0 * kPi * hz / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    SetCoefficients((1.0 + c) * 0.5 / a0, -(1.0 + c) / a0, (1.0 + c) * 0.5 / a0, -2.0 * c / a0, (1.0 - alpha) / a0);
}

void Biquad::SetBandpass(double hz, double q) {
    const double w = 2.0 * kPi * hz / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    SetCoefficients(alpha / a0, 0.0, -alpha / a0, -2.0 * c / a0, (1.0 - alpha) / a0);
}

double Biquad::Process(double x) {
    // Transposed direct form II.
    const double y = b0 * x + z1;
    // z1 needs the z2 of the previous sample, so it must be updated first.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

void Svf::Set(double hz, double q) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff is kept
    // under it.
    hz = std::clamp(hz, 10.0, kSampleRate * 0.45);
    const double g = std::tan(kPi * hz / kSampleRate);
    k = 1.0 / q;
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

Svf::Out Svf::Process(double x) {
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    return {v2, v1, x - k * v1 - v2};
}

Decay::Decay(double seconds) : factor(std::exp(-1.0 / (seconds * kSampleRate))) {}

// At least one attack frame means a held note starts from 0 even with a zero attack.
Envelope::Envelope(double length, double attack, double decayTime, double sustain, double releaseTime)
    : attackFrames(std::max<std::size_t>(1, FrameAt(attack))),
      heldFrames(FrameAt(length)),
      sustain(sustain),
      decay(decayTime),
      release(releaseTime) {}

double Envelope::Next() {
    double v;
    if (frame < heldFrames) {
        if (frame < attackFrames)
            v = static_cast<double>(frame) / static_cast<double>(attackFrames);
        else
            v = sustain + (1.0 - sustain) * decay.Next();
        // Kept on every held sample, so a note that ends during its attack releases from the level
        // it had reached. The first release sample repeats that level, because a Decay starts at
        // 1.
        releaseFrom = v;
    } else {
        v = releaseFrom * release.Next();
    }
    ++frame;
    return v;
}

}  // namespace assetgen
