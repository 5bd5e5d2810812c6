// ReleaseObjects on a fully populated show of test doubles, and on an empty one.
#include <gtest/gtest.h>

#include <vector>

#include "app/release.h"
#include "tests/show/scene_rig.h"

namespace {

using fakes::SceneRig;

// Both tests run ReleaseObjects() against the DemoState that a SceneRig has filled and read the
// outcome from the rig's call log and the nulled pointers. The first pins the full release
// sequence by object address, the second takes handles away and counts what is left. The doubles
// only record a Release(), so their addresses and counters stay readable after the call.
TEST(ReleaseObjects, ClearsStateThenReleasesInItsOrderAndFreesTheStores) {
    SceneRig rig;
    ReleaseObjects();

    // The whole list is compared for equality, so a missing, repeated, extra or reordered release
    // fails the test.
    std::vector<const void*> expected = {&rig.shared.vertexBuffer, &rig.shared.layout, &rig.shared.effect,
                                         &rig.renderTarget,        &rig.swapChain,     &rig.device,
                                         &rig.shared.texture};
    const fakes::FakeDrawable& floor = *rig.floorKit;
    for (const void* o : {static_cast<const void*>(&floor.vertexBuffer), static_cast<const void*>(&floor.layout),
                          static_cast<const void*>(&floor.effect), static_cast<const void*>(&floor.texture),
                          static_cast<const void*>(&floor.blend)})
        expected.push_back(o);
    for (const fakes::FakeDrawable* kit : rig.emitterKits) expected.push_back(&kit->vertexBuffer);
    expected.push_back(&rig.finaleKit->vertexBuffer);
    for (const fakes::FakeDrawable* kit : rig.cubeKits)
        for (const void* o : {static_cast<const void*>(&kit->vertexBuffer), static_cast<const void*>(&kit->indexBuffer),
                              static_cast<const void*>(&kit->layout), static_cast<const void*>(&kit->effect),
                              static_cast<const void*>(&kit->texture)})
            expected.push_back(o);

    ASSERT_FALSE(rig.log.calls.empty());
    // The rig empties its log at the end of its constructor, so the front entry is the first call
    // ReleaseObjects() made.
    EXPECT_EQ(rig.log.calls.front().op, "ClearState");
    std::vector<const void*> released;
    for (const fakes::Call& c : rig.log.Only("Release")) released.push_back(c.object);
    EXPECT_EQ(released, expected);

    for (const ParticleEmitter& e : rig.emitters) {
        EXPECT_EQ(e.vertexBuffer, nullptr);
        // The rig's destructor runs delete[] on the same pointer, so a store that was freed but
        // not nulled would be deleted twice.
        EXPECT_EQ(e.particles, nullptr);
    }
    EXPECT_EQ(rig.finale.vertexBuffer, nullptr);
    EXPECT_EQ(rig.finale.particles, nullptr);
}

TEST(ReleaseObjects, SkipsEveryHandleThatWasNeverMade) {
    SceneRig rig;
    DemoState.cubeTexture = nullptr;  // "chinito.jpg" missing
    rig.floor.textureView = nullptr;
    rig.cubes[7].textureView = nullptr;
    rig.emitters[2].vertexBuffer = nullptr;
    ReleaseObjects();
    // The double still exists although DemoState no longer points to it, so its own counter can
    // show that it was left alone.
    EXPECT_EQ(rig.shared.texture.releases, 0);
    // Shared objects, floor, emitters, finale and cubes in turn: 6 + 4 + 3 + 1 + 499 = 513
    // releases, against 517 on the full rig.
    EXPECT_EQ(rig.log.Count("Release"), 7u - 1 + 5 - 1 + 4 - 1 + 1 + 500 - 1);

    // Nothing made at all: nothing to call, nothing to crash on.
    DemoState = DemoStateRecord{};
    rig.log.Clear();
    ReleaseObjects();
    // With a null device not even ClearState may be logged.
    EXPECT_TRUE(rig.log.calls.empty());
}

}  // namespace
