/*
 * Checks what Init leaves in both emitter classes, when its allocation succeeds and when it fails.
 * The success test reads the fixture's emitter, which SetUp has already initialised, while the
 * failure test starves one of its own. The nothrow array operator new is replaced for the whole
 * program and obeys failNothrowArrays, so the flag is raised around a single Init call and lowered
 * before any check runs.
 */
#include <new>

#include "emitter_test_support.h"

namespace {

// Makes the store's nothrow allocation fail while set.
bool failNothrowArrays = false;

template <class Emitter>
using EmitterInit = EmitterTest<Emitter>;
TYPED_TEST_SUITE(EmitterInit, EmitterTypes);

TYPED_TEST(EmitterInit, SetsTheStartValuesAndPreparesEverySlot) {
    using Traits = typename TestFixture::Traits;
    const TypeParam& e = this->emitter;
    EXPECT_EQ(e.spread.x, 52.1f);
    EXPECT_EQ(e.spread.y, Traits::spreadY);
    EXPECT_EQ(e.spread.z, 20.1f);
    EXPECT_EQ(e.baseSpeed, Traits::baseSpeed);
    EXPECT_EQ(e.speedSpread, 0.0f);
    EXPECT_EQ(e.spawnRate, Traits::spawnRate);
    EXPECT_EQ(e.capacity, Traits::capacity);
    EXPECT_EQ(e.entryX, -52.1f);
    EXPECT_EQ(e.count, 0);
    EXPECT_EQ(e.spawnTimer, 0.0f);
    EXPECT_TRUE(e.active);
    EXPECT_EQ(e.origin.x, 0.0f);
    EXPECT_EQ(e.origin.y, 0.0f);
    EXPECT_EQ(e.origin.z, 0.0f);
    for (int i = 0; i < Traits::capacity; ++i) {
        EXPECT_FALSE(e.particles[i].alive) << i;
        EXPECT_EQ(e.particles[i].firstUse, 1) << i;
        EXPECT_EQ(e.particles[i].entryX, -52.1f) << i;
    }
}

TYPED_TEST(EmitterInit, FailedAllocationIsReportedAndLeavesAnInertEmitter) {
    TypeParam starved;
    failNothrowArrays = true;
    const bool ok = starved.Init();
    failNothrowArrays = false;
    EXPECT_FALSE(ok);
    EXPECT_EQ(starved.particles, nullptr);
    // Stepping it anyway must not touch the missing store.
    starved.Cull();
    starved.Spawn(D3DXVECTOR3(0, 0, 0));
    starved.Advance(1.0f);
    EXPECT_EQ(starved.count, 0);
}

}  // namespace

// The default nothrow form, unless told to fail.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (failNothrowArrays) return nullptr;
    try {
        // Goes through the throwing form, so the memory matches an ordinary delete[] in the
        // fixture.
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
