// A checksum of the show's simulation: the three cameras' matrices and every
// live particle of the five emitters, with the emitters' counts and timers.
// Equal checksums at the same frame of two builds (desktop, browser) mean
// the same simulation, bit for bit.
#pragma once

#include <cstdint>

namespace simcheck {

uint64_t SimulationChecksum();
// The parts of it: the cameras alone, and each emitter alone (0 to 3, 4 the finale's).
uint64_t CameraChecksum();
uint64_t EmitterChecksum(int index);

}  // namespace simcheck
