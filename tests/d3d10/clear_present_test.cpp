#include <gtest/gtest.h>

#include "d3d10/swap_chain.h"
#include "gl_device_fixture.h"

namespace d3d10test {
namespace {

using ClearTest = GlDeviceTest;

TEST_F(ClearTest, ColourClearFillsTheTarget) {
    ClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {400, 300}, {0, 599}, {799, 599}})
        EXPECT_EQ(Pixel(x, y), (Rgba{64, 128, 191, 255})) << x << "," << y;
}

// The show's frames: draw, present, then clear colour and depth-stencil of the
// bound targets. The colour clear must survive the depth clear that follows it.
TEST_F(ClearTest, ColourClearAfterAPresentedFrameSurvivesTheDepthClear) {
    BindVertices(FullQuad(0.5f), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    SetTint(1, 0, 0, 1);
    device->Draw(4, 0);
    ASSERT_EQ(Pixel(400, 300), (Rgba{255, 0, 0, 255}));
    ASSERT_EQ(swapChain->Present(0, 0), S_OK);

    const FLOAT black[4] = {0, 0, 0, 1};
    device->ClearRenderTargetView(renderTarget, black);
    device->ClearDepthStencilView(depthView, D3D10_CLEAR_DEPTH | D3D10_CLEAR_STENCIL, 1.0f, 0);
    EXPECT_EQ(Pixel(400, 300), (Rgba{0, 0, 0, 255}));

    // The depth clear took too: the same quad at the same depth draws again.
    device->Draw(4, 0);
    EXPECT_EQ(Pixel(400, 300), (Rgba{255, 0, 0, 255}));
}

}  // namespace
}  // namespace d3d10test
