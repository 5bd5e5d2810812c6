// What the two emitter classes share in tests, and where they differ.
#pragma once

#include <gtest/gtest.h>

#include "crt/rand.h"
#include "particles/finale_emitter.h"
#include "particles/particle_emitter.h"
#include "particles/symmetric_random.h"

// Left undefined, so a typed test on an emitter without its own specialisation does not compile.
template <class Emitter>
struct EmitterTraits;

template <>
struct EmitterTraits<ParticleEmitter> {
    static constexpr int capacity = 155;
    static constexpr float spreadY = 21.1f;
    static constexpr float baseSpeed = 2.0f;
    static constexpr float spawnRate = 200.0f;
    // xLimit is the largest x that Cull still keeps, and pastXLimit a value just beyond it that
    // must be removed.
    static constexpr float xLimit = 52.5f;
    static constexpr float pastXLimit = 52.6f;
    static constexpr float spawnSpeed = 2.0f;
    // True if a slot that has been spawned into before makes later particles enter at its entryX
    // instead of at their random x.
    static constexpr bool firstUseRule = true;
};

template <>
struct EmitterTraits<FinaleEmitter> {
    static constexpr int capacity = 1000;
    static constexpr float spreadY = 51.1f;
    static constexpr float baseSpeed = 0.0f;
    static constexpr float spawnRate = 1.0f;
    static constexpr float xLimit = 22.5f;
    static constexpr float pastXLimit = 22.6f;
    // Not the same as baseSpeed here: the particles move at 10 although the emitter's baseSpeed is
    // 0.
    static constexpr float spawnSpeed = 10.0f;
    static constexpr bool firstUseRule = false;
};

using EmitterTypes = ::testing::Types<ParticleEmitter, FinaleEmitter>;

// An emitter after Init, its store freed at the end.
template <class Emitter>
class EmitterTest : public ::testing::Test {
protected:
    using Traits = EmitterTraits<Emitter>;

    void SetUp() override { ASSERT_TRUE(emitter.Init()); }
    void TearDown() override { delete[] emitter.particles; }

    // A fresh emitter, for tables of cases.
    void Reset() {
        // Freed before the assignment, which overwrites the only pointer to the old store.
        delete[] emitter.particles;
        emitter = Emitter();
        ASSERT_TRUE(emitter.Init());
    }

    // Writes straight into a slot without sorting, so callers must fill slots from 0 in
    // non-increasing z to keep the store valid. It leaves firstUse and entryX as they were. The
    // count can only grow here; a test that wants fewer live particles has to lower it itself.
    void Place(int slot, float x, float y, float z, float speed = 1.0f) {
        Particle& p = emitter.particles[slot];
        p.x = x;
        p.y = y;
        p.z = z;
        p.speed = speed;
        p.alive = true;
        if (slot + 1 > emitter.count) emitter.count = slot + 1;
    }

    // The x, y and z the next Spawn draws after srand(seed), origin (0, 0, 0).
    Particle Replay(unsigned seed) {
        // Seeded once for the preview and again below, so the following Spawn starts at the same
        // point of the sequence. The three draws must stay in the order x, y, z, as Spawn makes
        // them.
        crt::srand(seed);
        Particle p{};
        p.x = SymmetricRandom() * emitter.spread.x;
        p.y = SymmetricRandom() * emitter.spread.y;
        p.z = SymmetricRandom() * emitter.spread.z;
        crt::srand(seed);
        return p;
    }

    // Live particles fill 0..count-1 in non-increasing z; the rest are free.
    ::testing::AssertionResult StoreIsOrdered() const {
        // The top count is capacity - 1, since the emitters keep one slot free.
        if (emitter.count < 0 || emitter.count > emitter.capacity - 1)
            return ::testing::AssertionFailure() << "count " << emitter.count;
        for (int i = 0; i < emitter.capacity; ++i) {
            const Particle& p = emitter.particles[i];
            // Catches both a gap among the live particles and a leftover live one past the count.
            if (p.alive != (i < emitter.count)) return ::testing::AssertionFailure() << "slot " << i << " alive";
            if (i > 0 && i < emitter.count && p.z > emitter.particles[i - 1].z)
                return ::testing::AssertionFailure() << "slot " << i << " z rises";
        }
        return ::testing::AssertionSuccess();
    }

    Emitter emitter;
};
