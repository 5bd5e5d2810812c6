// FloorQuad::Draw and Release against the recording device.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "camera/camera.h"
#include "objects/floor_quad.h"
#include "shared/demo_state.h"
#include "tests/support/draw_trace.h"
#include "tests/support/fake_drawable.h"

namespace {

using fakes::CallLog;

// Like the cube, the quad finds its device through the global DemoState, which the constructor
// fills and the destructor empties again so that no pointer to this test's device remains.
class FloorQuadTest : public ::testing::Test {
protected:
    FloorQuadTest() : device(&log) {
        DemoState = DemoStateRecord{};
        DemoState.device = &device;
        camera.BuildMatrices();
    }
    ~FloorQuadTest() override { DemoState = DemoStateRecord{}; }

    // The buffer of 3600 bytes has room for 100 vertices of 36 bytes, far more than the 4 a quad
    // draws. The camera must be wired too, as Draw takes its matrix from it.
    fakes::FakeDrawable& Wire(UINT passes) {
        kit = std::make_unique<fakes::FakeDrawable>(&log, passes, 3600);
        kit->WireInto(quad);
        quad.camera = &camera;
        return *kit;
    }

    CallLog log;
    fakes::RecordingDevice device;
    std::unique_ptr<fakes::FakeDrawable> kit;
    Camera camera;
    FloorQuad quad;
};

// Adds the pass count to the fixture; the plain TEST_F cases below use the base class and choose
// their own count.
class FloorQuadDraw : public FloorQuadTest, public ::testing::WithParamInterface<UINT> {};

// A draw's index gives both its pass and its winding. With 3 passes there are 6 draws, and draw 4
// is pass 4 % 3 = 1 under the cw state, since 4 is not below 3.
TEST_P(FloorQuadDraw, DrawsEachPassUnderBothWindingsWithItsBlendState) {
    const UINT n = GetParam();
    fakes::FakeDrawable& kit = Wire(n);
    quad.Draw();

    std::vector<fakes::DrawRecord> draws = fakes::TraceDraws(log);
    // Zero passes mean zero draws, which also keeps i % n from dividing by zero.
    ASSERT_EQ(draws.size(), 2 * n);
    for (UINT i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].op, "Draw");
        EXPECT_EQ(draws[i].count, 4u);
        EXPECT_EQ(draws[i].start, 0u);
        EXPECT_EQ(draws[i].pass, kit.effect.technique.passes[i % n].get());
        EXPECT_EQ(draws[i].rasterizer, i < n ? static_cast<const void*>(&kit.ccw) : &kit.cw);
        EXPECT_EQ(draws[i].blend, &kit.blend);
        ASSERT_TRUE(draws[i].hasFactor);
        EXPECT_EQ(draws[i].factor, (std::array<FLOAT, 4>{0.75f, 0.75f, 0.75f, 1.0f}));
        EXPECT_EQ(draws[i].sampleMask, 0xffffffffu);
    }

    // What the quad leaves bound for whatever is drawn next.
    EXPECT_EQ(device.rasterizerState, &kit.cw);
    // Unlike the emitters, the quad leaves its blending on. Anything opaque drawn after it has to
    // set its own blend state, as the cube does.
    EXPECT_EQ(device.blendState, &kit.blend);
    EXPECT_EQ(device.blendFactor[0], 0.75f);
    EXPECT_EQ(device.inputLayout, &kit.layout);
    EXPECT_EQ(device.vertexBuffer, &kit.vertexBuffer);
    // Nine floats: three for position, four for colour and two for the texture coordinates.
    EXPECT_EQ(device.vertexStride, 36u);
    EXPECT_EQ(device.vertexOffset, 0u);
    EXPECT_EQ(device.topology, D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);

    // Rewritten with a discarding map on every draw, passes or not.
    EXPECT_EQ(kit.vertexBuffer.maps, 1);
    EXPECT_EQ(kit.vertexBuffer.lastMapType, D3D10_MAP_WRITE_DISCARD);
    EXPECT_EQ(kit.vertexBuffer.unmaps, 1);

    // Computed by the same camera function from an unchanged camera, so the bytes have to match
    // exactly.
    D3DXMATRIX expected = camera.ComputeWvp();
    EXPECT_EQ(std::memcmp(kit.effect.wvp.value, &expected, sizeof(expected)), 0);
    EXPECT_EQ(kit.effect.diffuseMap.value, &kit.texture);
}

INSTANTIATE_TEST_SUITE_P(Passes, FloorQuadDraw, ::testing::Values(0u, 1u, 2u, 3u));

// The expected edge is written out beside the extent, so the test does not repeat the sum it
// checks.
struct ExtentCase {
    float extent;
    float edge;  // floorExtent + 1
};

// The extent is changed between draws on the same quad, so vertices kept from an earlier draw
// would fail. Even an extent of 0 leaves a square from -1 to 1.
TEST_F(FloorQuadTest, CornersFollowTheExtentAtEachDraw) {
    fakes::FakeDrawable& kit = Wire(1);
    const ExtentCase cases[] = {{95.0f, 96.0f}, {10.0f, 11.0f}, {0.0f, 1.0f}};
    for (const ExtentCase& c : cases) {
        SCOPED_TRACE(c.extent);
        quad.floorExtent = c.extent;
        quad.Draw();
        const QuadVertex* v = kit.vertexBuffer.As<QuadVertex>();
        const float e = c.edge;
        // Columns are x, y, z, u and v, in triangle strip order. The texture coordinates run from
        // 0 to 50 whatever the extent, so the repeats shrink with the floor: at edge 96 one repeat
        // covers 192 / 50 = 3.84 units, at edge 1 just 0.04.
        const float expected[4][5] = {
            {-e, -1.0f, -e, 0.0f, 50.0f},
            {-e, -1.0f, e, 0.0f, 0.0f},
            {e, -1.0f, -e, 50.0f, 50.0f},
            {e, -1.0f, e, 50.0f, 0.0f},
        };
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(v[i].position[0], expected[i][0]);
            EXPECT_EQ(v[i].position[1], expected[i][1]);
            EXPECT_EQ(v[i].position[2], expected[i][2]);
            EXPECT_EQ(v[i].texCoord[0], expected[i][3]);
            EXPECT_EQ(v[i].texCoord[1], expected[i][4]);
        }
    }
}

// The log must stay completely empty, so the null check has to come before the first device or
// effect call and not merely before Map.
TEST_F(FloorQuadTest, WithoutABufferNothingIsTouched) {
    Wire(2);
    quad.vertexBuffer = nullptr;
    quad.Draw();
    EXPECT_TRUE(log.calls.empty());
}

// With 2 passes a successful map would give 4 draws. After a failed one there is nothing to unmap
// either.
TEST_F(FloorQuadTest, AFailedMapDrawsNothing) {
    fakes::FakeDrawable& kit = Wire(2);
    kit.vertexBuffer.failMap = true;
    quad.Draw();
    EXPECT_EQ(log.Count("Draw"), 0u);
    EXPECT_EQ(log.Count("Unmap"), 0u);
}

TEST_F(FloorQuadTest, ReleaseFreesItsObjectsInOrderButNotTheRasterizerStates) {
    fakes::FakeDrawable& kit = Wire(1);
    quad.Release();
    std::vector<const void*> released;
    for (const fakes::Call& c : log.Only("Release")) released.push_back(c.object);
    // The blend state is last in the list and belongs to the quad, while the ccw and cw states are
    // left for their owner to release.
    EXPECT_EQ(released,
              (std::vector<const void*>{&kit.vertexBuffer, &kit.layout, &kit.effect, &kit.texture, &kit.blend}));
    EXPECT_EQ(quad.vertexBuffer, &kit.vertexBuffer);  // handles are not cleared

    // A quad whose texture and blend state were never made skips them.
    log.Clear();
    // Here the input layout is unset as well. Each null handle is skipped by itself, so the effect
    // is still released after the gap.
    FloorQuad partial;
    partial.vertexBuffer = &kit.vertexBuffer;
    partial.effect = &kit.effect;
    partial.Release();
    EXPECT_EQ(log.Count("Release"), 2u);
}

}  // namespace
