#pragma once
#include <cstddef>

namespace assetgen {

double MidiToHz(double note);

// sin(2 pi cycles) from a table with linear interpolation: close enough for
// audio (error below 1e-6) and far cheaper than std::sin per sample.
double SineOfCycles(double cycles);

// Phase-accumulating oscillator; saw and square are band-limited with PolyBLEP.
class Oscillator {
public:
    explicit Oscillator(double startPhase = 0.0) : phase(startPhase) {}
    double Sine(double hz);
    double Saw(double hz);
    double Square(double hz);
    double Triangle(double hz);

private:
    double Advance(double hz);  // returns the phase increment
    double phase;
};

// Biquad from the well-known cookbook formulas; parameters fixed after Set*.
class Biquad {
public:
    void SetLowpass(double hz, double q);
    void SetHighpass(double hz, double q);
    void SetBandpass(double hz, double q);
    void SetCoefficients(double b0, double b1, double b2, double a1, double a2);
    double Process(double x);

private:
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;
};

// State-variable filter (trapezoidal): stable while its cutoff moves, so voices
// can sweep it with Set between samples.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    void Set(double hz, double q);
    Out Process(double x);

private:
    double k = 1.0, a1 = 1.0, a2 = 0.0, a3 = 0.0;
    double ic1 = 0.0, ic2 = 0.0;
};

// Voices move their filters every kControlStep samples, not every sample.
constexpr int kControlStep = 16;

// Exponential fall from 1, by 1/e every `seconds`; one step per sample.
class Decay {
public:
    explicit Decay(double seconds);
    double Next() {
        const double v = value;
        value *= factor;
        return v;
    }

private:
    double value = 1.0;
    double factor;
};

// Linear attack, exponential decay to the sustain level while the note is held
// `length` seconds, then exponential release; one step per sample.
class Envelope {
public:
    Envelope(double length, double attack, double decay, double sustain, double release);
    double Next();

private:
    std::size_t frame = 0;
    std::size_t attackFrames;
    std::size_t heldFrames;
    double sustain;
    Decay decay;
    Decay release;
    double releaseFrom = 0.0;
};

}  // namespace assetgen
