// Where the two emitters' spawns differ: the draws they use and the origin.
#include "emitter_test_support.h"

namespace {

// After srand(1) the runtime gives 41, 18467, 6334, 26500, 19169, 15724,
// 11478, 29358, 26962; the first three differences over 32767 are
// -0.56233406, -0.61543626 and 0.10513627.
class FirstEmitterSpawn : public EmitterTest<ParticleEmitter> {};
class FinaleSpawn : public EmitterTest<FinaleEmitter> {};

TEST_F(FirstEmitterSpawn, DrawsFourValuesAndAddsTheOriginToYAndZ) {
    emitter.speedSpread = 0.5f;  // zero in the show; shows the fourth draw
    crt::srand(1);
    emitter.Spawn(D3DXVECTOR3(1, 2, 3));
    ASSERT_EQ(emitter.count, 1);
    const Particle& p = emitter.particles[0];
    EXPECT_TRUE(p.alive);
    EXPECT_FLOAT_EQ(p.x, -0.56233406f * 52.1f) << "the first particle in a slot keeps its random x";
    EXPECT_FLOAT_EQ(p.y, 2.0f - 0.61543626f * 21.1f);
    EXPECT_FLOAT_EQ(p.z, 3.0f + 0.10513627f * 20.1f);
    EXPECT_FLOAT_EQ(p.speed, 2.0f + ((11478.0f - 29358.0f) / 32767.0f) * 0.5f);
    EXPECT_EQ(p.firstUse, 2);
    EXPECT_EQ(crt::rand(), 26962) << "exactly eight draws";
}

TEST_F(FirstEmitterSpawn, LaterParticlesInAUsedSlotEnterAtTheLeftFace) {
    // z from seed 1 is 2.11; a deeper particle first, so the next lands in slot 0.
    crt::srand(1);
    emitter.Spawn(D3DXVECTOR3(0, 0, 10));
    crt::srand(1);
    emitter.Spawn(D3DXVECTOR3(0, 0, 20));
    ASSERT_EQ(emitter.count, 2);
    EXPECT_EQ(emitter.particles[0].x, -52.1f);
    EXPECT_FLOAT_EQ(emitter.particles[1].x, -0.56233406f * 52.1f) << "moved up with its x";
    EXPECT_EQ(emitter.particles[1].firstUse, 1) << "slot 1 was never spawned into";
}

TEST_F(FinaleSpawn, DrawsSixValuesAndIgnoresTheOrigin) {
    crt::srand(1);
    emitter.Spawn(D3DXVECTOR3(1, 2, 3));
    ASSERT_EQ(emitter.count, 1);
    const Particle& p = emitter.particles[0];
    EXPECT_TRUE(p.alive);
    EXPECT_FLOAT_EQ(p.x, -0.56233406f * 52.1f);
    EXPECT_FLOAT_EQ(p.y, -0.61543626f * 51.1f);
    EXPECT_FLOAT_EQ(p.z, 0.10513627f * 20.1f);
    EXPECT_EQ(p.speed, 10.0f);
    EXPECT_EQ(p.firstUse, 1);
    EXPECT_EQ(crt::rand(), 11478) << "exactly six draws";
}

}  // namespace
