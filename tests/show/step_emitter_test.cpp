// The spawn cadence of both scenes' emitters, on real stores.
#include <gtest/gtest.h>

#include "particles/finale_emitter.h"
#include "particles/particle_emitter.h"
#include "show/timeline.h"

namespace {

// A store whose particles stay well inside the removal limits, so that the
// live count is the number of spawns.
template <class Emitter>
struct Store {
    Store() {
        EXPECT_TRUE(emitter.Init());
        emitter.spread = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
    }
    ~Store() { delete[] emitter.particles; }
    void FillTo(int32_t live) {
        while (emitter.count < live) emitter.Spawn(emitter.origin);
    }
    Emitter emitter;
};

struct Cadence {
    float dt;
    int frames;
    int spawns;
};

class StepEmitterCadence : public ::testing::TestWithParam<Cadence> {};

TEST_P(StepEmitterCadence, SpawnsAtMostOncePerFrameAndOncePerPeriod) {
    const Cadence c = GetParam();
    Store<ParticleEmitter> s;
    for (int f = 0; f < c.frames; ++f) StepEmitter(s.emitter, c.dt);
    EXPECT_EQ(s.emitter.count, c.spawns);
}

// The period is 5 ms: a 16 ms frame spawns once, not three times; 2 ms frames
// spawn on every third (6 ms > 5 ms); exactly 5 ms is not past the period.
INSTANTIATE_TEST_SUITE_P(FrameTimes, StepEmitterCadence,
                         ::testing::Values(Cadence{0.016f, 10, 10}, Cadence{0.002f, 9, 3}, Cadence{0.002f, 2, 0},
                                           Cadence{0.005f, 4, 2}, Cadence{1.0f, 3, 3}));

TEST(StepEmitter, DropsWhatIsLeftOfTheTimerPastThePeriod) {
    Store<ParticleEmitter> s;
    StepEmitter(s.emitter, 0.004f);
    EXPECT_FLOAT_EQ(s.emitter.spawnTimer, 0.004f);
    StepEmitter(s.emitter, 0.004f);
    EXPECT_EQ(s.emitter.spawnTimer, 0.0f);
    EXPECT_EQ(s.emitter.count, 1);
}

TEST(StepEmitter, AFullEmitterStillResetsItsTimer) {
    Store<ParticleEmitter> s;
    s.FillTo(s.emitter.capacity - 1);
    s.emitter.spawnTimer = 0.003f;
    StepEmitter(s.emitter, 0.016f);
    EXPECT_EQ(s.emitter.spawnTimer, 0.0f);
    EXPECT_EQ(s.emitter.count, s.emitter.capacity - 1);
}

TEST(StepEmitter, AnInactiveEmitterKeepsItsTimerButStillCullsAndMoves) {
    Store<ParticleEmitter> s;
    s.FillTo(2);
    s.emitter.particles[1].x = 60.0f;  // past the limit: the next cull removes it
    const float x0 = s.emitter.particles[0].x;
    s.emitter.active = false;
    s.emitter.spawnTimer = 0.003f;

    StepEmitter(s.emitter, 0.5f);

    EXPECT_EQ(s.emitter.spawnTimer, 0.003f);
    EXPECT_EQ(s.emitter.count, 1);
    EXPECT_FLOAT_EQ(s.emitter.particles[0].x, x0 + s.emitter.particles[0].speed * 0.5f);
}

class StepFinaleCadence : public ::testing::TestWithParam<float> {};

TEST_P(StepFinaleCadence, SpawnsOnEveryFrameWhateverTheFrameTime) {
    Store<FinaleEmitter> s;
    for (int f = 1; f <= 5; ++f) {
        s.emitter.spawnTimer = 7.0f;
        StepFinaleEmitter(s.emitter, GetParam());
        EXPECT_EQ(s.emitter.count, f);
        EXPECT_EQ(s.emitter.spawnTimer, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, StepFinaleCadence, ::testing::Values(0.0001f, 0.016f, 0.2f));

TEST(StepFinaleEmitter, StopsAt999LiveAndOnlyWhileActive) {
    Store<FinaleEmitter> s;
    s.FillTo(998);
    StepFinaleEmitter(s.emitter, 0.001f);
    EXPECT_EQ(s.emitter.count, 999);
    StepFinaleEmitter(s.emitter, 0.001f);
    EXPECT_EQ(s.emitter.count, 999);

    Store<FinaleEmitter> idle;
    idle.emitter.active = false;
    idle.emitter.spawnTimer = 0.25f;
    StepFinaleEmitter(idle.emitter, 0.016f);
    EXPECT_EQ(idle.emitter.count, 0);
    EXPECT_EQ(idle.emitter.spawnTimer, 0.25f);
}

}  // namespace
