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

}  // namespace
}  // namespace d3d10test
