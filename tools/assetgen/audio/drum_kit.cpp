/*
 * Synthesises drum hits one sample at a time and puts them into `out` from the frame of the hit's
 * start time. Each voice shapes noise, sines or both with filters and with envelopes that depend
 * on the time since the hit. Filters and oscillators are local to a call, so hits may overlap
 * without disturbing each other; only `noise` and `out` are shared between them.
 */
#include "audio/drum_kit.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// For lengths, and cuts where FrameAt rounds: 6.6 frames give 6 here and 7 there.
std::size_t Samples(double seconds) { return static_cast<std::size_t>(seconds * kSampleRate); }

}  // namespace

void DrumKit::Kick(double time, double velocity) {
    const std::size_t start = FrameAt(time);
    double phase = 0.0;
    Biquad click;
    click.SetHighpass(3000.0, 0.7);
    for (std::size_t i = 0; i < Samples(0.6); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Pitch falls fast from a punch to the body's note.
        const double hz = 46.0 + 115.0 * std::exp(-t / 0.035);
        // Phase is summed in cycles because the pitch moves, from 161 Hz at the start to about 88
        // Hz after 35 ms; a sine of hz * t would not follow that glide.
        phase += hz / kSampleRate;
        // The last factor fades the body in over 1.5 ms.
        const double body = std::sin(2.0 * kPi * phase) * std::exp(-t / 0.32) * std::min(1.0, t / 0.0015);
        const double tick = click.Process(noise.Signed()) * std::exp(-t / 0.003) * 0.35;
        // Dividing by tanh(1.6) makes a sum of 1 come out at exactly `velocity`; higher peaks are
        // squashed and stay below about 1.085 times it.
        const double v = std::tanh(1.6 * (body + tick)) / std::tanh(1.6) * velocity;
        out.Put(start + i, v, v);
    }
}

void DrumKit::Snare(double time, double velocity) {
    const std::size_t start = FrameAt(time);
    Oscillator low, high;
    Biquad hiss;
    hiss.SetHighpass(1800.0, 0.7);
    for (std::size_t i = 0; i < Samples(0.5); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The tone dies faster than the noise: after 130 ms it is at 9% and the noise still at
        // 37%, so the hit ends as hiss.
        const double tone = (0.6 * low.Sine(185.0) + 0.3 * high.Sine(330.0)) * std::exp(-t / 0.055);
        const double n = hiss.Process(noise.Signed()) * std::exp(-t / 0.13);
        const double v = (tone * 0.6 + n * 0.8) * velocity;
        out.Put(start + i, v, v);
    }
}

void DrumKit::Clap(double time, double velocity) {
    const std::size_t start = FrameAt(time);
    Biquad bandL, bandR;
    bandL.SetBandpass(1150.0, 1.1);
    bandR.SetBandpass(1250.0, 1.1);
    for (std::size_t i = 0; i < Samples(0.45); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Three quick bursts, then the room's tail.
        double env = 0.0;
        // The largest burst counts, not the sum, so overlaps do not get louder. At 11 ms the first
        // has fallen to 0.09 and the second starts again at 1.
        for (double burst : {0.0, 0.011, 0.023})
            if (t >= burst) env = std::max(env, std::exp(-(t - burst) / 0.0045));
        // The third burst is down to about 0.21 at 30 ms, so the tail takes over at 0.75.
        if (t >= 0.03) env = std::max(env, 0.75 * std::exp(-(t - 0.03) / 0.11));
        // Each side has its own noise and a slightly different band, which spreads the clap in
        // stereo.
        const double l = bandL.Process(noise.Signed()) * env * velocity * 2.2;
        const double r = bandR.Process(noise.Signed()) * env * velocity * 2.2;
        out.Put(start + i, l, r);
    }
}

void DrumKit::ClosedHat(double time, double velocity, double pan) {
    const std::size_t start = FrameAt(time);
    Biquad hp1, hp2, top;
    hp1.SetHighpass(7000.0, 0.7);
    hp2.SetHighpass(7000.0, 0.7);
    top.SetLowpass(13000.0, 0.7);  // keep the air, not the fizz MP3 would cut anyway
    double gl, gr;
    Pan(pan, gl, gr);
    for (std::size_t i = 0; i < Samples(0.15); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Two highpasses in a row cut the lows more steeply than one would.
        const double v = top.Process(hp2.Process(hp1.Process(noise.Signed()))) * std::exp(-t / 0.022) * velocity;
        out.Put(start + i, v * gl, v * gr);
    }
}

void DrumKit::OpenHat(double time, double velocity, double pan) {
    const std::size_t start = FrameAt(time);
    Biquad hp1, hp2, top;
    hp1.SetHighpass(6500.0, 0.7);
    hp2.SetHighpass(6500.0, 0.7);
    top.SetLowpass(13000.0, 0.7);
    double gl, gr;
    // The pan is fixed for the whole hit, so its gains are worked out once; a pan of 0 gives 1 on
    // both sides.
    Pan(pan, gl, gr);
    for (std::size_t i = 0; i < Samples(0.9); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double v = top.Process(hp2.Process(hp1.Process(noise.Signed()))) * std::exp(-t / 0.2) *
                         std::min(1.0, t / 0.002) * velocity;
        out.Put(start + i, v * gl, v * gr);
    }
}

void DrumKit::Shaker(double time, double velocity, double pan) {
    const std::size_t start = FrameAt(time);
    Biquad band;
    band.SetBandpass(6000.0, 1.5);
    double gl, gr;
    Pan(pan, gl, gr);
    for (std::size_t i = 0; i < Samples(0.12); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The rise outweighs the decay until 12 ms, where the envelope peaks at about 0.71.
        const double env = std::min(1.0, t / 0.012) * std::exp(-t / 0.035);
        const double v = band.Process(noise.Signed()) * env * velocity * 1.5;
        out.Put(start + i, v * gl, v * gr);
    }
}

void DrumKit::Crash(double time, double velocity) {
    const std::size_t start = FrameAt(time);
    Biquad hpL, hpR, shineL, shineR, topL, topR;
    hpL.SetHighpass(3500.0, 0.7);
    hpR.SetHighpass(3500.0, 0.7);
    topL.SetLowpass(14000.0, 0.7);
    topR.SetLowpass(14000.0, 0.7);
    shineL.SetBandpass(5200.0, 0.8);
    shineR.SetBandpass(5900.0, 0.8);
    for (std::size_t i = 0; i < Samples(4.5); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double env = std::exp(-t / 0.9) * std::min(1.0, t / 0.001);
        // One draw per side feeds both of that side's filters, while the two sides stay
        // independent.
        const double nl = noise.Signed();
        const double nr = noise.Signed();
        const double l = topL.Process(hpL.Process(nl) * 0.6 + shineL.Process(nl) * 0.8) * env * velocity;
        const double r = topR.Process(hpR.Process(nr) * 0.6 + shineR.Process(nr) * 0.8) * env * velocity;
        out.Put(start + i, l, r);
    }
}

void DrumKit::Riser(double time, double length, double velocity) {
    const std::size_t start = FrameAt(time);
    Svf left, right;
    const std::size_t n = Samples(length);
    for (std::size_t i = 0; i < n; ++i) {
        // Runs from 0 to just under 1. A length of 0 makes n zero, and the loop with this division
        // is never entered.
        const double x = static_cast<double>(i) / static_cast<double>(n);
        const double hz = 250.0 * std::pow(40.0, x);  // 250 Hz up to 10 kHz
        const double env = x * x * velocity;
        // The filters are retuned only every kControlStep samples and hold their pitch in between.
        // Sample 0 always qualifies, so they are set before their first use.
        if (i % kControlStep == 0) {
            left.Set(hz, 2.5);
            right.Set(hz * 1.05, 2.5);
        }
        const double l = left.Process(noise.Signed()).band * env;
        const double r = right.Process(noise.Signed()).band * env;
        out.Put(start + i, l, r);
    }
}

}  // namespace assetgen
