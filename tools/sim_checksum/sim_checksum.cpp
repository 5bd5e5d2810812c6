/*
 * Folds the simulation's state, read from the global DemoState, into one 64-bit number. Each
 * checksum starts a fresh Hash and feeds it cameras, emitters or both in a fixed order, because
 * the running state makes the result depend on the order as well as the values.
 */
#include "sim_checksum.h"

#include <cstring>

#include "camera/camera.h"
#include "particles/finale_emitter.h"
#include "particles/particle_emitter.h"
#include "shared/demo_state.h"

namespace simcheck {
namespace {

// FNV-1a over the bytes of the values, in a fixed order.
class Hash {
public:
    // The type's width counts, not just its value: a 32-bit 0 adds four zero bytes, a 64-bit 0
    // eight. A type with padding would bring in unspecified bytes.
    template <typename T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            state_ ^= b;
            state_ *= 0x100000001b3ull;
        }
    }
    uint64_t Value() const { return state_; }

private:
    uint64_t state_ = 0xcbf29ce484222325ull;
};

void AddCamera(Hash& hash, const Camera* camera) {
    if (!camera) {
        // A null camera adds an int 0 rather than nothing, so its absence is recorded.
        hash.Add(0);
        return;
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            hash.Add(camera->view.m[r][c]);
            hash.Add(camera->projection.m[r][c]);
        }
}

template <typename Emitter>
void AddEmitter(Hash& hash, const Emitter* emitter) {
    if (!emitter) {
        hash.Add(0);
        return;
    }
    hash.Add(emitter->count);
    hash.Add(emitter->spawnTimer);
    if (!emitter->particles) return;
    for (int32_t i = 0; i < emitter->capacity; ++i) {
        const Particle& p = emitter->particles[i];
        // Dead slots may hold leftovers, so they are skipped; the slot index is hashed so that the
        // same particle in another slot changes the checksum.
        if (!p.alive) continue;
        hash.Add(i);
        hash.Add(p.x);
        hash.Add(p.y);
        hash.Add(p.z);
        hash.Add(p.speed);
    }
}

}  // namespace

uint64_t SimulationChecksum() {
    Hash hash;
    AddCamera(hash, DemoState.sceneOneCamera);
    AddCamera(hash, DemoState.sceneTwoCamera);
    AddCamera(hash, DemoState.sceneThreeCamera);
    for (const ParticleEmitter* emitter : DemoState.emitters) AddEmitter(hash, emitter);
    AddEmitter(hash, DemoState.finaleEmitter);
    return hash.Value();
}

uint64_t CameraChecksum() {
    Hash hash;
    AddCamera(hash, DemoState.sceneOneCamera);
    AddCamera(hash, DemoState.sceneTwoCamera);
    AddCamera(hash, DemoState.sceneThreeCamera);
    return hash.Value();
}

uint64_t EmitterChecksum(int index) {
    Hash hash;
    if (index < 4)
        AddEmitter(hash, DemoState.emitters[index]);
    else
        AddEmitter(hash, DemoState.finaleEmitter);
    return hash.Value();
}

}  // namespace simcheck
