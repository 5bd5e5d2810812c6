// The simulation of the first scene's emitters; LoadResources and Draw live
// with the drawing code.
#include "particles/particle_emitter.h"

#include "particles/particle_store.h"
#include "particles/symmetric_random.h"

bool ParticleEmitter::Init() {
    spread = D3DXVECTOR3(52.1f, 21.1f, 20.1f);
    entryX = -52.1f;
    baseSpeed = 2.0f;
    speedSpread = 0.0f;
    spawnRate = 200.0f;
    capacity = 155;
    return particle_store::Start(*this);
}

void ParticleEmitter::Spawn(D3DXVECTOR3 spawnOrigin) {
    // A full store would shift a particle past its end.
    if (particles == nullptr || count >= capacity - 1) return;
    count += 1;
    // One draw per statement keeps the draws in this order.
    Particle particle{};
    const float d1 = SymmetricRandom();
    particle.x = d1 * spread.x;
    const float d2 = SymmetricRandom();
    particle.y = spawnOrigin.y + d2 * spread.y;
    const float d3 = SymmetricRandom();
    particle.z = spawnOrigin.z + d3 * spread.z;
    const float d4 = SymmetricRandom();
    particle.speed = d4 * speedSpread + baseSpeed;

    // The first particle in a slot index is scattered over the box; later
    // ones enter at its left face.
    Particle& slot = particles[particle_store::Insert(particles, count, particle)];
    if (slot.firstUse == 1) {
        slot.firstUse = 2;
    } else {
        slot.x = slot.entryX;
    }
}

void ParticleEmitter::Advance(float delta) {
    if (particles == nullptr) return;
    particle_store::Advance(particles, count, delta);
}

void ParticleEmitter::Cull() {
    if (particles == nullptr) return;
    particle_store::Cull(particles, capacity, count, 52.5f);
}
