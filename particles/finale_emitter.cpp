// The simulation of the third scene's emitter; LoadResources and Draw live
// with the drawing code.
#include "particles/finale_emitter.h"

#include "particles/particle_store.h"
#include "particles/symmetric_random.h"

bool FinaleEmitter::Init() {
    spread = D3DXVECTOR3(52.1f, 51.1f, 20.1f);
    entryX = -52.1f;
    baseSpeed = 0.0f;
    speedSpread = 0.0f;
    spawnRate = 1.0f;
    capacity = 1000;
    return particle_store::Start(*this);
}

void FinaleEmitter::Spawn(D3DXVECTOR3) {
    // A full store would shift a particle past its end.
    if (particles == nullptr || count >= capacity - 1) return;
    count += 1;
    Particle particle{};
    particle.x = SymmetricRandom() * spread.x;
    particle.y = SymmetricRandom() * spread.y;
    particle.z = SymmetricRandom() * spread.z;
    particle.speed = 10.0f;
    // No first-use rule: every particle keeps its random x.
    particle_store::Insert(particles, count, particle);
}

void FinaleEmitter::Advance(float delta) {
    if (particles == nullptr) return;
    particle_store::Advance(particles, count, delta);
}

void FinaleEmitter::Cull() {
    if (particles == nullptr) return;
    particle_store::Cull(particles, capacity, count, 22.5f);
}
