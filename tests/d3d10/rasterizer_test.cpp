// Winding, culling and depth as D3D defines them, read back as pixels.
#include <gtest/gtest.h>

#include "gl_device_fixture.h"

namespace d3d10test {
namespace {

// Clockwise on screen: bottom left, top, bottom right (clip y points up).
const std::vector<Vertex> kClockwiseTriangle = {
    {-0.5f, -0.5f, 0.5f, 0, 0}, {0.0f, 0.5f, 0.5f, 0, 0}, {0.5f, -0.5f, 0.5f, 0, 0}};

// With Null the test makes no RSSetState call at all, and the case's cull and winding fields are
// not used.
enum class StateKind { Null, Made };

// name becomes part of the test's name, so it must be unique in the table and hold nothing but
// letters, digits and underscores.
struct WindingCase {
    const char* name;
    D3D10_PRIMITIVE_TOPOLOGY topology;
    StateKind kind;
    D3D10_CULL_MODE cull;
    bool frontCounterClockwise;
    bool visible;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WindingCase. Without it a failing case is printed as raw bytes.
void PrintTo(const WindingCase& c, std::ostream* os) { *os << c.name; }

// The geometry is clockwise in each case, so the two state fields alone decide. With
// frontCounterClockwise true a clockwise face is a back face: D3D10_CULL_BACK hides it and
// D3D10_CULL_NONE still shows it.
const WindingCase kWindingCases[] = {
    {"ListClockwiseFront", D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST, StateKind::Made, D3D10_CULL_BACK, false, true},
    {"ListCounterClockwiseFront", D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST, StateKind::Made, D3D10_CULL_BACK, true, false},
    {"StripClockwiseFront", D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, StateKind::Made, D3D10_CULL_BACK, false, true},
    {"StripCounterClockwiseFront", D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, StateKind::Made, D3D10_CULL_BACK, true,
     false},
    {"NullStateIsClockwiseFrontCullBack", D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, StateKind::Null, D3D10_CULL_BACK,
     false, true},
    {"CullFrontHidesClockwise", D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST, StateKind::Made, D3D10_CULL_FRONT, false, false},
    {"CullNoneShowsBackFaces", D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, StateKind::Made, D3D10_CULL_NONE, true, true},
};

class WindingTest : public GlDeviceTest, public ::testing::WithParamInterface<WindingCase> {};

TEST_P(WindingTest, FaceIsDrawnOnlyWhenFrontOrNotCulled) {
    const WindingCase& c = GetParam();
    bool strip = c.topology == D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP;
    BindVertices(strip ? FullQuad(0.5f) : kClockwiseTriangle, c.topology);
    if (c.kind == StateKind::Made) device->RSSetState(MakeRasterizer(c.cull, c.frontCounterClockwise));
    SetTint(1, 0, 0, 1);
    device->Draw(strip ? 4 : 3, 0);

    const Rgba red{255, 0, 0, 255}, black{0, 0, 0, 255};
    // Inside the triangle, or inside each of the strip's two triangles.
    std::vector<std::pair<int, int>> probes =
        strip ? std::vector<std::pair<int, int>>{{100, 100}, {700, 500}} : std::vector<std::pair<int, int>>{{400, 350}};
    // A strip's second triangle is listed with the opposite winding, which the API makes up for.
    // One probe in each half catches a device that culls only one of them. The list triangle spans
    // columns 200 to 600 and rows 150 to 450, so (400, 350) is inside it.
    for (auto [x, y] : probes) EXPECT_EQ(Pixel(x, y), c.visible ? red : black) << x << "," << y;
    // Outside the triangle nothing is drawn, whatever the state.
    if (!strip) {
        // Row 100 is above the triangle's tip at row 150.
        EXPECT_EQ(Pixel(400, 100), black);
    }
}

INSTANTIATE_TEST_SUITE_P(Rasterizer, WindingTest, ::testing::ValuesIn(kWindingCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ScreenOrientationTest = GlDeviceTest;

// Clip y from 0 to 1 becomes rows 0 to 299 of 600, so row 10 is green and row 590 keeps the
// cleared black.
TEST_F(ScreenOrientationTest, ClipSpaceTopIsRowZero) {
    // A quad over the upper half of clip space lands on the upper rows.
    BindVertices({{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 0, 0}, {-1, 0, 0.5f, 0, 0}, {1, 0, 0.5f, 0, 0}},
                 D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    SetTint(0, 1, 0, 1);
    device->Draw(4, 0);
    EXPECT_EQ(Pixel(400, 10), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(400, 590), (Rgba{0, 0, 0, 255}));
}

using DepthTest = GlDeviceTest;

// No depth state is set here, so this checks the default one: 0.25 passes against the cleared 1.0,
// 0.75 fails against 0.25, and 0.1 passes again.
TEST_F(DepthTest, DefaultTestHidesAFartherTriangleDrawnLater) {
    BindVertices(FullQuad(0.25f), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    SetTint(1, 0, 0, 1);
    device->Draw(4, 0);
    BindVertices(FullQuad(0.75f), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    SetTint(0, 1, 0, 1);
    device->Draw(4, 0);
    EXPECT_EQ(Pixel(400, 300), (Rgba{255, 0, 0, 255}));
    // And a nearer one drawn later covers both.
    BindVertices(FullQuad(0.1f), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    SetTint(0, 0, 1, 1);
    device->Draw(4, 0);
    EXPECT_EQ(Pixel(400, 300), (Rgba{0, 0, 255, 255}));
}

// drawn is the opposite of depthClip in both cases used.
struct ClipCase {
    bool depthClip;
    bool drawn;
};

class DepthClipTest : public GlDeviceTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(DepthClipTest, BeyondTheFarPlaneIsClampedOnlyWithoutDepthClip) {
    // The viewport's far depth below the cleared 1.0 lets a clamped
    // fragment pass the LESS test.
    D3D10_VIEWPORT viewport{0, 0, kWidth, kHeight, 0.0f, 0.9f};
    device->RSSetViewports(1, &viewport);
    device->RSSetState(MakeRasterizer(D3D10_CULL_BACK, false, GetParam().depthClip));
    // At z 1.5 the viewport gives a depth of 1.5 * 0.9 = 1.35. With clipping the quad is dropped;
    // without it the depth is clamped to 0.9, which is less than 1.0 and is drawn. With a far
    // depth of 1.0 the clamped value would equal the cleared one, fail LESS, and leave both cases
    // black.
    BindVertices(FullQuad(1.5f), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    SetTint(1, 1, 0, 1);
    device->Draw(4, 0);
    EXPECT_EQ(Pixel(400, 300), GetParam().drawn ? (Rgba{255, 255, 0, 255}) : (Rgba{0, 0, 0, 255}));
}

// The lambda names the two tests, ClipOn and ClipOff, in place of bare indexes.
INSTANTIATE_TEST_SUITE_P(Rasterizer, DepthClipTest, ::testing::Values(ClipCase{true, false}, ClipCase{false, true}),
                         [](const auto& info) { return info.param.depthClip ? "ClipOn" : "ClipOff"; });

}  // namespace
}  // namespace d3d10test
