#pragma once
#include <cstdint>

#include "audio/audio_buffer.h"
#include "random.h"

namespace assetgen {

// Synthesised drums: every hit is rendered whole into the destination at its time.
// The noise comes from one generator, so the hits must be played in a fixed order.
class DrumKit {
public:
    DrumKit(Destination out, std::uint64_t seed) : out(out), noise(seed) {}

    void Kick(double time, double velocity);
    void Snare(double time, double velocity);
    void Clap(double time, double velocity);
    void ClosedHat(double time, double velocity, double pan);
    void OpenHat(double time, double velocity, double pan);
    void Shaker(double time, double velocity, double pan);
    void Crash(double time, double velocity);
    // Filtered noise that rises in pitch and level over `length` seconds.
    void Riser(double time, double length, double velocity);

private:
    Destination out;
    Random noise;
};

}  // namespace assetgen
