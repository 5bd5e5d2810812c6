// Drawing of both emitter classes against the recording device.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "camera/camera.h"
#include "objects/floor_quad.h"
#include "particles/finale_emitter.h"
#include "particles/particle_emitter.h"
#include "shared/demo_state.h"
#include "tests/support/draw_trace.h"
#include "tests/support/fake_drawable.h"

namespace {

using fakes::CallLog;
using Factor = std::array<FLOAT, 4>;

// An emitter wired to doubles, with a store the test fills by hand.
template <class Emitter>
struct EmitterRig {
    // Takes the particle capacity and sizes everything else from it. With 155 the fake buffer
    // holds 5 * 155 = 775 vertices of 36 bytes, 27900 in all. The emitter is left pointing into
    // store and at camera, so a rig must stay where it was built and its store must not be
    // resized.
    EmitterRig(CallLog* log, UINT passes, int32_t capacity)
        : kit(log, passes, static_cast<UINT>(5 * capacity) * sizeof(QuadVertex)), store(capacity) {
        kit.WireInto(emitter);
        emitter.capacity = capacity;
        emitter.vertexCapacity = 5 * capacity;
        emitter.particles = store.data();
        camera.BuildMatrices();
        emitter.camera = &camera;
    }
    // Live particles in slots 0..n-1, in descending z as the store keeps them.
    void Fill(int32_t n) {
        // Slot k gets z = 20 - 0.1k, so slot 0 holds 20 and slot 153 still holds 4.7. No filled
        // slot has z 0, which lets a test tell a written vertex from an untouched one. Slots from
        // n on keep what they held.
        for (int32_t k = 0; k < n; ++k)
            store[k] = Particle{k * 0.5f, -k * 0.25f, 20.0f - k * 0.1f, 2.0f, true, -52.1f, 2};
        emitter.count = n;
    }

    fakes::FakeDrawable kit;
    std::vector<Particle> store;
    Camera camera;
    Emitter emitter;
};

// One parameter set: how many particles are live and how many passes the effect's technique has.
// Either may be zero.
struct DrawCase {
    int32_t live;
    UINT passes;
};

// Shared body for both emitter classes, which differ here just in capacity and blend factor. Each
// particle is drawn on its own, first through all passes with the ccw state and then through all
// passes with the cw state, before the next slot begins.
template <class Emitter>
void ExpectParticlesDrawnOneByOne(const DrawCase& c, int32_t capacity, const Factor& factor) {
    // The log is declared first because the device and the rig keep its address; it is therefore
    // also destroyed last.
    CallLog log;
    fakes::RecordingDevice device(&log);
    EmitterRig<Emitter> rig(&log, c.passes, capacity);
    rig.Fill(c.live);

    rig.emitter.Draw(&device);

    const UINT p = c.passes;
    std::vector<fakes::DrawRecord> draws = fakes::TraceDraws(log);
    // With no live particles or no passes this expects an empty trace, so the loop is skipped and
    // the divisions by 2 * p never see a zero.
    ASSERT_EQ(draws.size(), static_cast<size_t>(2 * p * c.live));
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        // Example with 2 passes and 3 particles, 12 draws: draw 7 gives k = 7 / 4 = 1 and within =
        // 3. That is particle 1, starting at vertex 4, in pass 3 % 2 = 1 under the cw state.
        const UINT k = static_cast<UINT>(i / (2 * p));  // particles in slot order
        const UINT within = static_cast<UINT>(i % (2 * p));
        EXPECT_EQ(draws[i].op, "Draw");
        EXPECT_EQ(draws[i].count, 4u);
        EXPECT_EQ(draws[i].start, 4 * k);
        EXPECT_EQ(draws[i].pass, rig.kit.effect.technique.passes[within % p].get());
        EXPECT_EQ(draws[i].rasterizer, within < p ? static_cast<const void*>(&rig.kit.ccw) : &rig.kit.cw);
        EXPECT_EQ(draws[i].blend, &rig.kit.blend);
        ASSERT_TRUE(draws[i].hasFactor);
        EXPECT_EQ(draws[i].factor, factor);
        EXPECT_EQ(draws[i].sampleMask, 0xffffffffu);
    }
    // Whatever comes next finds no blending.
    EXPECT_EQ(device.blendState, nullptr);
    EXPECT_FALSE(device.hasBlendFactor);
    // One discarding map a frame, however many particles.
    EXPECT_EQ(rig.kit.vertexBuffer.maps, 1);
    EXPECT_EQ(rig.kit.vertexBuffer.lastMapType, D3D10_MAP_WRITE_DISCARD);
    EXPECT_EQ(rig.kit.vertexBuffer.unmaps, 1);
    EXPECT_EQ(device.vertexStride, 36u);
    EXPECT_EQ(device.topology, D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    EXPECT_EQ(device.inputLayout, &rig.kit.layout);
}

class EmitterDraw : public ::testing::TestWithParam<DrawCase> {};

// Capacity 155 leaves room for 154 live particles, so the 154 case is this emitter at its fullest.
TEST_P(EmitterDraw, FirstSceneEmitterDrawsEveryParticleAdditively) {
    ExpectParticlesDrawnOneByOne<ParticleEmitter>(GetParam(), 155, Factor{1.0f, 1.0f, 1.0f, 1.0f});
}

// The factor is the one the floor quad's draws are tested for, 0.75 in the three colour channels
// and 1 in alpha.
TEST_P(EmitterDraw, FinaleDimsWhatLiesBehindEachParticle) {
    ExpectParticlesDrawnOneByOne<FinaleEmitter>(GetParam(), 1000, Factor{0.75f, 0.75f, 0.75f, 1.0f});
}

// The cases cover an empty store, one particle, several particles with several passes, a store of
// 155 filled to its limit, and an effect without passes.
INSTANTIATE_TEST_SUITE_P(LiveAndPasses, EmitterDraw,
                         ::testing::Values(DrawCase{0, 1}, DrawCase{1, 1}, DrawCase{3, 2}, DrawCase{154, 1},
                                           DrawCase{5, 0}));

// Fixture for what Draw writes into the vertex buffer, with one pass and a capacity of 155. The
// log comes before device and rig since members are built in the order of declaration and both
// take its address.
class EmitterUpload : public ::testing::Test {
protected:
    EmitterUpload() : device(&log), rig(&log, 1, 155) {}
    CallLog log;
    fakes::RecordingDevice device;
    EmitterRig<ParticleEmitter> rig;
};

TEST_F(EmitterUpload, EmptyEmitterMapsSetsItsMatrixAndDrawsNothing) {
    rig.emitter.Draw(&device);
    EXPECT_EQ(log.Count("Map"), 1u);
    EXPECT_EQ(log.Count("Unmap"), 1u);
    EXPECT_EQ(rig.kit.effect.wvp.sets, 1);
    EXPECT_EQ(log.Count("Draw"), 0u);
    EXPECT_EQ(device.blendState, nullptr);
}

// The square reaches 1 to each side of the particle, half of the 2 units between its edges. The
// particle at (5, -2, -7) spans x 4 to 6 and y -3 to -1. Its corners follow the strip order: lower
// left, upper left, lower right, upper right. Slot 1 begins at vertex 4, which is what the draw's
// start of 4 * k relies on.
TEST_F(EmitterUpload, EachParticleBecomesATexturedSquareInItsZPlane) {
    rig.store[0] = Particle{0.0f, 0.0f, 0.0f, 2.0f, true, -52.1f, 2};
    rig.store[1] = Particle{5.0f, -2.0f, -7.0f, 2.0f, true, -52.1f, 2};
    rig.emitter.count = 2;
    rig.emitter.Draw(&device);

    struct Expected {
        float position[3];
        float colour[4];
        float texCoord[2];
    };
    const Expected table[8] = {
        {{-1, -1, 0}, {1, 0, 0, 1}, {0, 1}}, {{-1, 1, 0}, {0, 1, 0, 1}, {0, 0}},  {{1, -1, 0}, {0, 0, 1, 1}, {1, 1}},
        {{1, 1, 0}, {1, 1, 0, 1}, {1, 0}},   {{4, -3, -7}, {1, 0, 0, 1}, {0, 1}}, {{4, -1, -7}, {0, 1, 0, 1}, {0, 0}},
        {{6, -3, -7}, {0, 0, 1, 1}, {1, 1}}, {{6, -1, -7}, {1, 1, 0, 1}, {1, 0}},
    };
    const QuadVertex* v = rig.kit.vertexBuffer.As<QuadVertex>();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(v[i].position[j], table[i].position[j]);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(v[i].colour[j], table[i].colour[j]);
        for (int j = 0; j < 2; ++j) EXPECT_EQ(v[i].texCoord[j], table[i].texCoord[j]);
    }
    // Nothing past the live squares is written.
    for (int i = 8; i < 775; ++i) ASSERT_EQ(v[i].position[0], 0.0f) << i;
}

// 154 particles take 154 * 4 = 616 vertices, so 615 is the last one written and belongs to slot
// 153. Its z of about 4.7 cannot be mistaken for untouched memory, and a written vertex 616 would
// show an alpha of 1.
TEST_F(EmitterUpload, FullStoreWritesItsVerticesAndStopsThere) {
    rig.Fill(154);
    rig.emitter.Draw(&device);
    const QuadVertex* v = rig.kit.vertexBuffer.As<QuadVertex>();
    EXPECT_EQ(v[615].position[2], rig.store[153].z);
    EXPECT_EQ(v[616].position[2], 0.0f);
    EXPECT_EQ(v[616].colour[3], 0.0f);
}

// A failed Map must not be followed by Unmap, and the early way out still has to leave the blend
// state null for whatever is drawn next.
TEST_F(EmitterUpload, FailedMapSkipsTheFrameButLeavesNoBlending) {
    rig.Fill(3);
    rig.kit.vertexBuffer.failMap = true;
    rig.emitter.Draw(&device);
    EXPECT_EQ(log.Count("Draw"), 0u);
    EXPECT_EQ(log.Count("Unmap"), 0u);
    EXPECT_EQ(device.blendState, nullptr);
}

}  // namespace
