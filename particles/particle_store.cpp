/*
 * Keeps an emitter's live particles packed at the front of a fixed array, in descending z. Insert
 * and Cull shift neighbours to hold that order; Advance changes only x, so it needs no sorting.
 */
#include "particles/particle_store.h"

#include <new>

namespace particle_store {
namespace {

// A whole-struct copy would carry firstUse and entryX along and upset the slot test in
// ParticleEmitter::Spawn.
void MoveParticle(Particle& to, const Particle& from) {
    to.x = from.x;
    to.y = from.y;
    to.z = from.z;
    to.speed = from.speed;
    to.alive = from.alive;
}

}  // namespace

Particle* NewSlots(int32_t capacity, float entryX) {
    Particle* slots = new (std::nothrow) Particle[capacity]();
    if (slots == nullptr) return nullptr;
    for (int32_t i = 0; i < capacity; ++i) {
        slots[i].alive = false;
        slots[i].firstUse = 1;
        slots[i].entryX = entryX;
    }
    return slots;
}

int32_t Insert(Particle* slots, int32_t countAfter, const Particle& particle) {
    // Slot countAfter - 1 is free: the search always stops there at the latest.
    int32_t slot = 0;
    while (slot < countAfter - 1 && slots[slot].alive && !(particle.z > slots[slot].z)) ++slot;
    // Runs from the back so that nothing is overwritten before it has moved. Inserting z = 5 into
    // 9, 5, 2 gives slot 2 and 9, 5, 5, 2.
    for (int32_t k = countAfter - 2; k >= slot; --k) MoveParticle(slots[k + 1], slots[k]);
    MoveParticle(slots[slot], particle);
    slots[slot].alive = true;
    return slot;
}

void Advance(Particle* slots, int32_t count, float delta) {
    for (int32_t i = 0; i < count; ++i) slots[i].x = slots[i].speed * delta + slots[i].x;
}

void Cull(Particle* slots, int32_t capacity, int32_t& count, float xLimit) {
    for (int32_t j = 0; j < capacity; ++j) {
        Particle& particle = slots[j];
        if (!particle.alive || !(particle.y < -5.5f || particle.x > xLimit)) continue;
        particle.alive = false;
        count -= 1;
        // The last slot keeps its contents: it is never live.
        for (int32_t k = j; k < capacity - 1; ++k) MoveParticle(slots[k], slots[k + 1]);
    }
}

}  // namespace particle_store
