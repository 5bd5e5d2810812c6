// Behaviour both emitters share: insertion by depth, removal, motion.
#include <vector>

#include "emitter_test_support.h"

namespace {

// The fixture comes from the support header. It is a template base here, so its members must be
// reached through this-> or the compiler will not look them up in it.
template <class Emitter>
using EmitterStore = EmitterTest<Emitter>;
// Runs each test below once for every type in EmitterTypes; where the classes differ, the expected
// value comes from TestFixture::Traits.
TYPED_TEST_SUITE(EmitterStore, EmitterTypes);

// The store is kept by descending z, and a newcomer goes behind particles of equal z. With offsets
// 1, 0, 0, -3 it passes the first three and lands in slot 3, pushing the last one to slot 4.
TYPED_TEST(EmitterStore, InsertsByDescendingZ) {
    struct Case {
        const char* name;
        std::vector<float> offsets;  // live z relative to the new particle's
        int slot;
    };
    const Case cases[] = {
        {"empty store", {}, 0},
        {"greater than all goes first", {-1, -2}, 0},
        {"between", {2, 1, -1}, 2},
        {"equal goes after", {1, 0, 0, -3}, 3},
        {"smaller than all takes the first free slot", {2, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->Reset();
        // Replay tells in advance what the next Spawn will draw. It has to run before Place,
        // because the live particles are positioned relative to the drawn z.
        const Particle drawn = this->Replay(1);
        const int live = static_cast<int>(c.offsets.size());
        // The x of 100 + k serves as a name tag, by which each particle is found again after the
        // shift.
        for (int k = 0; k < live; ++k) this->Place(k, 100.0f + k, 0.0f, drawn.z + c.offsets[k]);

        this->emitter.Spawn(D3DXVECTOR3(0, 0, 0));

        ASSERT_EQ(this->emitter.count, live + 1);
        EXPECT_TRUE(this->StoreIsOrdered());
        const Particle& spawned = this->emitter.particles[c.slot];
        EXPECT_EQ(spawned.z, drawn.z);
        EXPECT_EQ(spawned.y, drawn.y);
        EXPECT_EQ(spawned.speed, TestFixture::Traits::spawnSpeed);
        // The others keep their order around it.
        for (int k = 0; k < live; ++k) {
            // Particles before the landing slot stay and the rest move up by one. For slot 2 with
            // three live ones, 0 and 1 stay while 2 goes to 3.
            const int now = k < c.slot ? k : k + 1;
            EXPECT_EQ(this->emitter.particles[now].x, 100.0f + k) << "particle " << k;
        }
    }
}

// The three live particles lie at smaller z, so the new one lands in slot 0 and shifts them all.
// Position moves with the particle; entryX and firstUse do not.
TYPED_TEST(EmitterStore, SlotStateStaysWithTheSlotIndex) {
    // Each used slot has its own entry x; the shift must not carry it along.
    const Particle drawn = this->Replay(1);
    for (int k = 0; k < 3; ++k) {
        this->Place(k, 100.0f + k, 0.0f, drawn.z - 1.0f - k);
        this->emitter.particles[k].firstUse = 2;
        this->emitter.particles[k].entryX = -200.0f - k;
    }
    this->emitter.Spawn(D3DXVECTOR3(0, 0, 0));

    // Slot 0 is marked as used, so under the first-use rule the newcomer takes that slot's entry x
    // of -200. Without the rule it keeps the random x it drew.
    const float expectedX = TestFixture::Traits::firstUseRule ? -200.0f : drawn.x;
    EXPECT_EQ(this->emitter.particles[0].x, expectedX);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(this->emitter.particles[k].entryX, -200.0f - k) << k;
        EXPECT_EQ(this->emitter.particles[k].firstUse, 2) << k;
        EXPECT_EQ(this->emitter.particles[k + 1].x, 100.0f + k) << k;
    }
    // Slot 3 receives a shifted particle but was never spawned into, so it still has its initial
    // entry x and mark.
    EXPECT_EQ(this->emitter.particles[3].entryX, -52.1f);
    EXPECT_EQ(this->emitter.particles[3].firstUse, 1);
}

// The one live particle has a greater z, so the newcomer lands in slot 1, whose mark each case
// sets. Under the rule, a mark of 1 lets it keep its drawn x and turns into 2; a mark of 2 sends
// it to the left face. Without the rule neither x nor mark is affected.
TYPED_TEST(EmitterStore, FirstUseOfTheLandingSlot) {
    struct Case {
        int firstUse;
        bool entersAtLeftFace;
    };
    const bool rule = TestFixture::Traits::firstUseRule;
    const Case cases[] = {{1, false}, {2, rule}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstUse);
        this->Reset();
        const Particle drawn = this->Replay(1);
        this->Place(0, 100.0f, 0.0f, drawn.z + 1.0f);
        this->emitter.particles[1].firstUse = c.firstUse;

        this->emitter.Spawn(D3DXVECTOR3(0, 0, 0));

        const Particle& landed = this->emitter.particles[1];
        EXPECT_EQ(landed.x, c.entersAtLeftFace ? -52.1f : drawn.x);
        EXPECT_EQ(landed.firstUse, rule ? 2 : c.firstUse);
    }
}

// Both limits are exclusive: a particle exactly at the x limit or at y -5.5 stays, one just past
// either goes. An x of -60 or a y of 30 does not remove it.
TYPED_TEST(EmitterStore, CullLimits) {
    struct Case {
        float x, y;
        bool removed;
    };
    const float limit = TestFixture::Traits::xLimit;
    const Case cases[] = {
        {limit, 0.0f, false},   {TestFixture::Traits::pastXLimit, 0.0f, true},
        {0.0f, -5.5f, false},   {0.0f, -5.6f, true},
        {-60.0f, 30.0f, false}, {limit, -5.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        this->Reset();
        this->Place(0, c.x, c.y, 5.0f);
        this->Place(1, 7.0f, 0.0f, 1.0f);

        this->emitter.Cull();

        EXPECT_TRUE(this->StoreIsOrdered());
        EXPECT_EQ(this->emitter.count, c.removed ? 1 : 2);
        EXPECT_EQ(this->emitter.particles[c.removed ? 0 : 1].x, 7.0f) << "the kept neighbour";
    }
}

// Removing slot 0 moves the next particle into it, and Cull goes on to slot 1 without looking at
// slot 0 again. So with two particles past the limit, the first call removes one and the second
// call the other.
TYPED_TEST(EmitterStore, ParticleMovedIntoARemovedSlotWaitsForTheNextCull) {
    const float past = TestFixture::Traits::pastXLimit;
    this->Place(0, past, 0.0f, 3.0f);
    this->Place(1, past + 1.0f, 0.0f, 2.0f);
    this->Place(2, 0.0f, 0.0f, 1.0f);

    this->emitter.Cull();
    ASSERT_EQ(this->emitter.count, 2);
    EXPECT_EQ(this->emitter.particles[0].x, past + 1.0f);
    EXPECT_TRUE(this->StoreIsOrdered());

    this->emitter.Cull();
    ASSERT_EQ(this->emitter.count, 1);
    EXPECT_EQ(this->emitter.particles[0].x, 0.0f);
    EXPECT_TRUE(this->StoreIsOrdered());
}

// The step is delta times speed: from x 1 with speed 2, a delta of 0.5 gives 2 and a delta of 2
// gives 5. Placing the particles anew in each case keeps the steps from adding up.
TYPED_TEST(EmitterStore, AdvanceMovesLiveParticlesAlongX) {
    struct Case {
        float delta, first, second;
    };
    const Case cases[] = {{0.0f, 1.0f, -52.1f}, {0.5f, 2.0f, -47.1f}, {2.0f, 5.0f, -32.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        this->Place(0, 1.0f, 3.0f, 2.0f, 2.0f);
        this->Place(1, -52.1f, 4.0f, 1.0f, 10.0f);
        this->Place(2, 9.0f, 0.0f, 0.0f, 1.0f);
        this->emitter.particles[2].alive = false;  // freed, still holding data
        // The count is set to match by hand, because the slot was freed here without going through
        // Cull.
        this->emitter.count = 2;

        this->emitter.Advance(c.delta);

        EXPECT_FLOAT_EQ(this->emitter.particles[0].x, c.first);
        EXPECT_FLOAT_EQ(this->emitter.particles[1].x, c.second);
        EXPECT_EQ(this->emitter.particles[0].y, 3.0f);
        EXPECT_EQ(this->emitter.particles[1].z, 1.0f);
        EXPECT_EQ(this->emitter.particles[2].x, 9.0f);
    }
}

// One slot always stays free, so a store counts as full at capacity - 1. Spawn must refuse before
// drawing random numbers: 41 is the first value after srand(1), so getting it here proves that the
// sequence was not advanced.
TYPED_TEST(EmitterStore, FullStoreRefusesToSpawn) {
    const int last = this->emitter.capacity - 1;
    for (int k = 0; k < last; ++k) this->Place(k, 0.0f, 0.0f, 2000.0f - k);
    this->emitter.particles[last].x = 123.0f;
    crt::srand(1);

    this->emitter.Spawn(D3DXVECTOR3(0, 0, 0));

    EXPECT_EQ(this->emitter.count, last);
    EXPECT_FALSE(this->emitter.particles[last].alive);
    EXPECT_EQ(this->emitter.particles[last].x, 123.0f);
    EXPECT_EQ(crt::rand(), 41) << "nothing drawn";
}

// The frames alternate in blocks of 2500, still at first and then moving. Particles spawned below
// y -5.5 are culled in the next frame even when nothing moves, so filling takes more frames than
// there are slots. The seed makes each run the same.
TYPED_TEST(EmitterStore, StoreStaysOrderedOverManyFrames) {
    // Still stretches fill the store to the brim, moving ones empty it.
    crt::srand(2024);
    int fullest = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        // Cull runs before Spawn, so a slot freed in this frame can be filled in the same frame.
        this->emitter.Cull();
        ASSERT_TRUE(this->StoreIsOrdered()) << "after Cull, frame " << frame;
        if (this->emitter.count < this->emitter.capacity - 1) this->emitter.Spawn(this->emitter.origin);
        ASSERT_TRUE(this->StoreIsOrdered()) << "after Spawn, frame " << frame;
        this->emitter.Advance((frame / 2500) % 2 == 0 ? 0.0f : 0.05f);
        if (this->emitter.count > fullest) fullest = this->emitter.count;
    }
    // Without this the run could pass while never having reached the full store.
    EXPECT_EQ(fullest, TestFixture::Traits::capacity - 1);
    for (int i = 0; i < this->emitter.capacity; ++i) {
        const int firstUse = this->emitter.particles[i].firstUse;
        if (TestFixture::Traits::firstUseRule) {
            EXPECT_TRUE(firstUse == 1 || firstUse == 2) << i;
        } else {
            EXPECT_EQ(firstUse, 1) << i;
        }
    }
}

}  // namespace
