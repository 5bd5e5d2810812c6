// One slot of an emitter's store.
#pragma once

#include <cstdint>

struct Particle {
    // The particle's own data: only these move between slots.
    float x;
    float y;
    float z;  // sort key, descending along the store
    float speed;
    bool alive;
    // These belong to the slot index and never move.
    float entryX;
    int32_t firstUse;  // 1 until a particle has been spawned into the slot, then 2
};
