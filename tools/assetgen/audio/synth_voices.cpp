/*
 * Turns single notes into stereo sound, frame by frame, and hands each frame to the Destination at
 * the note's start frame plus a running index. Four voices send oscillators through a low-pass Svf
 * and scale the result by an Envelope times the velocity; the bell instead lets one sine modulate
 * another under plain decays. Oscillators, filters and envelopes are locals, so a note starts from
 * the same state whatever was rendered before it.
 */
#include "audio/synth_voices.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Frames to render: by then the release has fallen by 60 dB.
std::size_t Span(const Note& note, double release) { return FrameAt(note.length + release * 7.0); }

// Frequency ratio for an offset in hundredths of a semitone: 1200 gives 2.0, an octave, and -9
// gives about 0.9948, which takes 440 Hz to about 437.7 Hz.
double Cents(double cents) { return std::pow(2.0, cents / 1200.0); }

}  // namespace

void RenderPad(const Destination& out, const Note& note, double brightness, double attack) {
    const double release = 0.6;
    const double hz = MidiToHz(note.pitch);
    const std::size_t start = FrameAt(note.time);
    // Start phases differ per note so that chords do not begin with one big click.
    const double seedPhase = std::fmod(note.pitch * 0.618034, 1.0);
    Oscillator osc[3] = {Oscillator(seedPhase), Oscillator(std::fmod(seedPhase + 0.33, 1.0)),
                         Oscillator(std::fmod(seedPhase + 0.67, 1.0))};
    // The offsets are uneven, -9 and +8 cents, so the outer saws drift against the centre one at
    // different rates.
    const double detune[3] = {Cents(-9.0), 1.0, Cents(8.0)};
    const double pans[3] = {-0.7, 0.0, 0.7};
    double gl[3], gr[3];
    for (int k = 0; k < 3; ++k) Pan(pans[k], gl[k], gr[k]);
    // Each side needs its own filter because a filter carries state from frame to frame; both get
    // the same settings.
    Svf filterL, filterR;
    filterL.Set(brightness, 0.8);
    filterR.Set(brightness, 0.8);
    Envelope envelope(note.length, attack, 1.5, 0.8, release);
    const std::size_t n = Span(note, release);
    for (std::size_t i = 0; i < n; ++i) {
        const double env = envelope.Next() * note.velocity;
        double l = 0.0, r = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double s = osc[k].Saw(hz * detune[k]);
            l += s * gl[k];
            r += s * gr[k];
        }
        l = filterL.Process(l).low;
        r = filterR.Process(r).low;
        out.Put(start + i, l * env / 3.0, r * env / 3.0);
    }
}

void RenderBass(const Destination& out, const Note& note, double cutoff, double envelopeDepth, double release) {
    const double hz = MidiToHz(note.pitch);
    const std::size_t start = FrameAt(note.time);
    Oscillator saw, sub;
    Svf filter;
    Envelope envelope(note.length, 0.003, 0.25, 0.7, release);
    Decay sweep(0.09);
    const std::size_t n = Span(note, release);
    for (std::size_t i = 0; i < n; ++i) {
        const double env = envelope.Next() * note.velocity;
        const double opening = sweep.Next();
        // The cutoff is refreshed once every kControlStep frames rather than on each one. Frame 0
        // passes the test, so the filter is set before its first sample. With a depth of 2, an
        // opening of 1 gives three times the cutoff and 0 gives the cutoff itself.
        if (i % kControlStep == 0) filter.Set(cutoff * (1.0 + envelopeDepth * opening), 0.9);
        const double raw = saw.Saw(hz) * 0.7 + sub.Square(hz * 0.5) * 0.45;
        // The saturation comes before the envelope, so velocity changes the loudness but not the
        // amount of distortion.
        const double v = std::tanh(filter.Process(raw).low * 1.4) * env;
        out.Put(start + i, v, v);
    }
}

void RenderPluck(const Destination& out, const Note& note, double brightness, double pan) {
    const double release = 0.08;
    const double hz = MidiToHz(note.pitch);
    const std::size_t start = FrameAt(note.time);
    Oscillator a, b;
    Svf filter;
    double gl, gr;
    Pan(pan, gl, gr);
    Envelope envelope(note.length, 0.002, 0.18, 0.25, release);
    Decay closing(0.12);
    const std::size_t n = Span(note, release);
    for (std::size_t i = 0; i < n; ++i) {
        const double env = envelope.Next() * note.velocity;
        const double open = closing.Next();
        // The cutoff settles at 300 Hz, never at zero, as the decay runs out; brightness is the
        // sweep above that floor, so 2000 with open at 1 gives 2300 Hz.
        if (i % kControlStep == 0) filter.Set(300.0 + brightness * open, 1.4);
        const double raw = a.Saw(hz) * 0.6 + b.Saw(hz * Cents(7.0)) * 0.4;
        const double v = filter.Process(raw).low * env;
        out.Put(start + i, v * gl, v * gr);
    }
}

// The note's length plays no part here: the bell sounds for seven times ring, when its level is
// down by about 61 dB. A ring of 0.5 renders 3.5 s.
void RenderBell(const Destination& out, const Note& note, double ring, double pan) {
    const double hz = MidiToHz(note.pitch);
    const std::size_t start = FrameAt(note.time);
    double gl, gr;
    Pan(pan, gl, gr);
    Decay brightness(0.35), level(ring);
    const std::size_t n = FrameAt(ring * 7.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The modulation index sinks towards 0.2 faster than a long ring fades, so the strike is
        // bright and the tail close to a pure sine.
        const double index = 1.6 * brightness.Next() + 0.2;
        const double mod = SineOfCycles(hz * 3.5 * t) * index;
        // A 4 ms linear ramp replaces the attack an Envelope would give and avoids a click at the
        // start.
        const double env = std::min(1.0, t / 0.004) * level.Next() * note.velocity;
        // The modulation is in radians while SineOfCycles counts cycles, hence the division by 2
        // pi.
        const double v = SineOfCycles(hz * t + mod / (2.0 * kPi)) * env;
        out.Put(start + i, v * gl, v * gr);
    }
}

void RenderLead(const Destination& out, const Note& note, double brightness) {
    const double release = 0.12;
    const double hz = MidiToHz(note.pitch);
    const std::size_t start = FrameAt(note.time);
    Oscillator a(0.1), b(0.6), sub, vibrato;
    Svf filterL, filterR;
    Envelope envelope(note.length, 0.008, 0.3, 0.75, release);
    Decay opening(0.25);
    const std::size_t n = Span(note, release);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double env = envelope.Next() * note.velocity;
        const double open = opening.Next();
        // Depth is in semitones: none up to 0.2 s, 0.06 at 0.35 s and the full 0.12 from 0.5 s on.
        const double depth = 0.12 * std::clamp((t - 0.2) / 0.3, 0.0, 1.0);  // vibrato comes in late
        const double bend = std::pow(2.0, depth * vibrato.Sine(5.2) / 12.0);
        const double sa = a.Saw(hz * bend * Cents(-6.0));
        const double sb = b.Saw(hz * bend * Cents(6.0));
        // The sub shares the bend, so it stays exactly an octave below the undetuned pitch during
        // vibrato.
        const double sq = sub.Square(hz * bend * 0.5) * 0.3;
        if (i % kControlStep == 0) {
            const double cutoff = brightness * (0.6 + 0.6 * open);
            filterL.Set(cutoff, 1.0);
            filterR.Set(cutoff, 1.0);
        }
        // Each saw leans to one side by 0.7 to 0.3 and the sub is equal in both, which gives width
        // while the low end stays centred.
        const double l = filterL.Process(sa * 0.7 + sb * 0.3 + sq).low * env;
        const double r = filterR.Process(sa * 0.3 + sb * 0.7 + sq).low * env;
        out.Put(start + i, l, r);
    }
}

}  // namespace assetgen
