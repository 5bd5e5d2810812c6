// FieldCube: its geometry, Draw and Release against the recording device.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "camera/camera.h"
#include "objects/field_cube.h"
#include "objects/floor_quad.h"
#include "shared/demo_state.h"
#include "tests/support/draw_trace.h"
#include "tests/support/fake_drawable.h"

namespace {

using fakes::CallLog;

// BuildVertices needs room for 24 vertices. The comparison is exact, since both sides come from
// the same single float addition; y and the texture coordinates must come through unchanged. The
// place at 0, 0 has to reproduce the shared cube itself.
TEST(FieldCubeGeometry, VerticesAreTheSharedCubeMovedInXAndZOnly) {
    struct Place {
        float x, z;
    };
    const Place places[] = {{0.0f, 0.0f}, {-15.0f, 0.0f}, {12.0f, 90.0f}, {-3.5f, -40.0f}};
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.z);
        CubeVertex v[24];
        FieldCube::BuildVertices(p.x, p.z, v);
        for (int i = 0; i < 24; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(v[i].position[0], cubeVertices[i].position[0] + p.x);
            EXPECT_EQ(v[i].position[1], cubeVertices[i].position[1]);
            EXPECT_EQ(v[i].position[2], cubeVertices[i].position[2] + p.z);
            EXPECT_EQ(v[i].texCoord[0], cubeVertices[i].texCoord[0]);
            EXPECT_EQ(v[i].texCoord[1], cubeVertices[i].texCoord[1]);
        }
    }
}

// FieldCube::Draw takes no device argument, so the fixture puts the recording device into the
// global DemoState. The state is reset before and after each test, because a pointer left there
// would outlive the device it names.
class FieldCubeTest : public ::testing::Test {
protected:
    FieldCubeTest() : device(&log) {
        DemoState = DemoStateRecord{};
        DemoState.device = &device;
        camera.BuildMatrices();
    }
    ~FieldCubeTest() override { DemoState = DemoStateRecord{}; }

    // Call this before Draw or Release. The buffer size of 480 bytes is 24 vertices of 20 bytes. A
    // second call destroys the previous kit, and with it the objects the earlier reference led to.
    fakes::FakeDrawable& Wire(UINT passes) {
        kit = std::make_unique<fakes::FakeDrawable>(&log, passes, 480);
        kit->WireInto(cube);
        cube.camera = &camera;
        return *kit;
    }

    CallLog log;
    fakes::RecordingDevice device;
    std::unique_ptr<fakes::FakeDrawable> kit;
    Camera camera;
    FieldCube cube;
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FieldCubeDraw : public FieldCubeTest, public ::testing::WithParamInterface<UINT> {};

// All passes run under the ccw state first, then all again under cw. With 2 passes, draws 0 and 1
// are passes 0 and 1 with ccw, and draws 2 and 3 are the same passes with cw.
TEST_P(FieldCubeDraw, DrawsAllIndicesPerPassUnderBothWindingsWithoutBlending) {
    const UINT n = GetParam();
    fakes::FakeDrawable& kit = Wire(n);
    // Left behind by the floor of the previous frame: the cube must replace it.
    device.OMSetBlendState(&kit.blend, FloorQuad::blendFactor, 0xffffffffu);
    // This drops the set-up call from the log, so the trace holds just what Draw does. The device
    // itself keeps the blend state bound above, and the later check of device.blendState sees
    // whether Draw replaced it.
    log.Clear();

    cube.Draw();

    std::vector<fakes::DrawRecord> draws = fakes::TraceDraws(log);
    // With no passes the trace must be empty, and the i % n in the loop is then never evaluated.
    ASSERT_EQ(draws.size(), 2 * n);
    for (UINT i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].op, "DrawIndexed");
        // Six faces of two triangles with three corners each make 36 indices.
        EXPECT_EQ(draws[i].count, 36u);
        EXPECT_EQ(draws[i].start, 0u);
        EXPECT_EQ(draws[i].pass, kit.effect.technique.passes[i % n].get());
        EXPECT_EQ(draws[i].rasterizer, i < n ? static_cast<const void*>(&kit.ccw) : &kit.cw);
        EXPECT_EQ(draws[i].blend, nullptr);
        EXPECT_FALSE(draws[i].hasFactor);
        EXPECT_EQ(draws[i].sampleMask, 0xffffffffu);
    }
    // For a DrawIndexed call the log carries the base vertex in factor[0]. It must be zero so that
    // the indices count from the first vertex of the cube.
    for (const fakes::Call& c : log.Only("DrawIndexed")) EXPECT_EQ(c.factor[0], 0.0f) << "base vertex";

    // The bindings are checked for zero passes as well, so Draw has to set them outside its pass
    // loop.
    EXPECT_EQ(device.rasterizerState, &kit.cw);
    EXPECT_EQ(device.blendState, nullptr);
    EXPECT_EQ(device.inputLayout, &kit.layout);
    EXPECT_EQ(device.vertexBuffer, &kit.vertexBuffer);
    // Three position floats and two texture coordinates, 5 * 4 bytes.
    EXPECT_EQ(device.vertexStride, 20u);
    EXPECT_EQ(device.vertexOffset, 0u);
    EXPECT_EQ(device.indexBuffer, &kit.indexBuffer);
    EXPECT_EQ(device.indexFormat, DXGI_FORMAT_R32_UINT);
    EXPECT_EQ(device.topology, D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    EXPECT_EQ(kit.effect.diffuseMap.value, &kit.texture);
    EXPECT_EQ(log.Count("Map"), 0u) << "a cube uploads nothing per frame";
}

INSTANTIATE_TEST_SUITE_P(Passes, FieldCubeDraw, ::testing::Values(0u, 1u, 2u, 3u));

// The matrices are compared bit for bit, which works because the camera does not change between
// the calls. Drawing twice shows that nothing accumulates from one frame to the next. The first
// matrix is copied out because the second Draw sets the variable again.
TEST_F(FieldCubeTest, HandsTheCamerasProductToWvpAndTheSameOneTwice) {
    fakes::FakeDrawable& kit = Wire(1);
    cube.Draw();
    D3DXMATRIX first;
    std::memcpy(&first, kit.effect.wvp.value, sizeof(first));
    D3DXMATRIX expected = camera.ComputeWvp();
    EXPECT_EQ(std::memcmp(&first, &expected, sizeof(first)), 0);

    cube.Draw();
    EXPECT_EQ(kit.effect.wvp.sets, 2);
    EXPECT_EQ(std::memcmp(kit.effect.wvp.value, &first, sizeof(first)), 0);
}

TEST_F(FieldCubeTest, ReleaseFreesItsObjectsInOrderButNotTheRasterizerStates) {
    fakes::FakeDrawable& kit = Wire(1);
    cube.Release();
    std::vector<const void*> released;
    for (const fakes::Call& c : log.Only("Release")) released.push_back(c.object);
    // The order is part of the expectation. The ccw and cw states are absent from the list, so
    // whoever made them has to release them.
    EXPECT_EQ(released,
              (std::vector<const void*>{&kit.vertexBuffer, &kit.indexBuffer, &kit.layout, &kit.effect, &kit.texture}));
    // A released cube therefore cannot be told from a live one by testing its handles for null.
    EXPECT_EQ(cube.effect, &kit.effect);  // handles are not cleared

    // A cube whose effect failed to compile has only its buffers.
    log.Clear();
    // Handles that were never set are null and must be skipped, so just the two buffers count.
    FieldCube partial;
    partial.vertexBuffer = &kit.vertexBuffer;
    partial.indexBuffer = &kit.indexBuffer;
    partial.Release();
    EXPECT_EQ(log.Count("Release"), 2u);
}

}  // namespace
