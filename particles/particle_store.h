// Store operations both emitters share: slots in descending z, live ones in
// 0..count-1. Only a particle's own fields (x to alive) move between slots;
// entryX and firstUse stay with the slot index.
#pragma once

#include <cstdint>

#include "particles/particle.h"

namespace particle_store {

// `capacity` slots (new[], nothrow), every one free and unused, with the
// emitter's entry x; nullptr when they cannot be allocated.
Particle* NewSlots(int32_t capacity, float entryX);

// The end of both emitters' Init, once their own constants are set: a new
// store, empty, and the emitter active at the origin. False when the store
// cannot be allocated.
template <class Emitter>
bool Start(Emitter& e) {
    e.particles = NewSlots(e.capacity, e.entryX);
    if (e.particles == nullptr) return false;
    e.count = 0;
    e.spawnTimer = 0.0f;
    e.active = true;
    e.origin = {0.0f, 0.0f, 0.0f};
    return true;
}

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
