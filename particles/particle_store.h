// Store operations both emitters share: slots in descending z, live ones in
// 0..count-1. Only a particle's own fields (x to alive) move between slots;
// entryX and firstUse stay with the slot index.
#pragma once

#include <cstdint>

#include "particles/particle.h"

namespace particle_store {

// Every slot free and unused, with the emitter's entry x.
void PrepareSlots(Particle* slots, int32_t capacity, float entryX);

// Puts `particle` (its own fields) after every live particle whose z is not
// smaller, shifting the rest up one slot. `countAfter` already counts the new
// particle. Returns the slot it landed in.
int32_t Insert(Particle* slots, int32_t countAfter, const Particle& particle);

void Advance(Particle* slots, int32_t count, float delta);

// Removes live particles with y < -5.5 or x > xLimit, moving everything above
// down one slot. The particle that moves into a removed slot is not looked at
// again until the next call.
void Cull(Particle* slots, int32_t capacity, int32_t& count, float xLimit);

}  // namespace particle_store
