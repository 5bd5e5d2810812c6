// The minimal program is the bench's yardstick: it must draw where the show
// draws, in D3D's row order, and count what it draws.
#include "minimal_renderer.h"

#include <gtest/gtest.h>

#include "scene_content.h"

namespace {

using scene_bench::Batch;
using scene_bench::MinimalRenderer;
using scene_bench::SceneContent;

constexpr int kW = MinimalRenderer::kWidth;
constexpr int kH = MinimalRenderer::kHeight;

// A square in clip space (identity WVP), as two triangles of one winding.
std::vector<float> Square(float left, float top, float right, float bottom, float z) {
    const float c[4][5] = {
        {left, bottom, z, 0, 1}, {left, top, z, 0, 0}, {right, bottom, z, 1, 1}, {right, top, z, 1, 0}};
    std::vector<float> v;
    for (int i : {0, 1, 2, 2, 1, 3}) v.insert(v.end(), c[i], c[i] + 5);
    return v;
}

Batch Identity(bool blended, bool closed) {
    Batch b;
    b.texture = "w8.jpg";  // beside the tests in bin/, lit all over
    b.wvp[0] = b.wvp[5] = b.wvp[10] = b.wvp[15] = 1;
    b.blended = blended;
    b.closed = closed;
    return b;
}

// Rows [top, bottom) and columns [left, right) hold every lit pixel, and are all lit.
void ExpectLitExactly(const std::vector<uint8_t>& rgba, int left, int top, int right, int bottom) {
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const uint8_t* p = &rgba[4 * (static_cast<size_t>(y) * kW + x)];
            const bool lit = p[0] > 0 || p[1] > 0 || p[2] > 0;
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            wrong += lit != inside;
        }
    }
    EXPECT_EQ(wrong, 0);
}

class MinimalRendererTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(renderer_.Create(kW, kH, kW, kH, &error)) << error;
    }
    MinimalRenderer renderer_;
};

TEST_F(MinimalRendererTest, DrawsWhereD3DWouldAndCountsIt) {
    struct Case {
        const char* what;
        bool blended, closed;
    };
    const Case cases[] = {
        {"opaque, flat", false, false}, {"blended, flat", true, false}, {"opaque, closed", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clip y = +1 is the top row in D3D: the upper half, middle half of the width.
        SceneContent content;
        content.Add(Identity(c.blended, c.closed), Square(-0.5f, 1.0f, 0.5f, 0.0f, 0.5f));
        std::string error;
        ASSERT_TRUE(renderer_.Load(content, &error)) << error;
        EXPECT_EQ(renderer_.CountFragments(content), uint64_t{kW / 2} * (kH / 2));
        ExpectLitExactly(renderer_.ReadPicture(), kW / 4, 0, 3 * kW / 4, kH / 2);
    }
}

TEST_F(MinimalRendererTest, ClosedShapesDrawFarSidesFirst) {
    // Two squares over one another, the far one of opposite winding: a closed
    // batch draws it in the first pass, so the near one passes the depth test
    // too; drawn near first, the far one would be hidden.
    std::vector<float> far = Square(-1, 1, 1, -1, 0.75f);
    for (int i = 0; i < 6; i += 3)
        std::swap_ranges(far.begin() + 5 * (i + 1), far.begin() + 5 * (i + 2), far.begin() + 5 * (i + 2));
    std::vector<float> both = Square(-1, 1, 1, -1, 0.25f);
    both.insert(both.end(), far.begin(), far.end());
    SceneContent content;
    content.Add(Identity(false, true), both);
    std::string error;
    ASSERT_TRUE(renderer_.Load(content, &error)) << error;
    const uint64_t full = uint64_t{kW} * kH;
    EXPECT_EQ(renderer_.CountFragments(content), 2 * full);
    // With culling off the same triangles go in their own order: near, then far (hidden).
    content.batches[0].closed = false;
    EXPECT_EQ(renderer_.CountFragments(content), full);
}

TEST_F(MinimalRendererTest, CountsItsCallsAndAFrameStaysThere) {
    SceneContent content;
    content.Add(Identity(false, false), Square(-1, 1, 0, 0, 0.5f));
    Batch second = Identity(true, false);
    second.texture = "c1.jpg";
    content.Add(second, Square(0, 0, 1, -1, 0.5f));
    std::string error;
    ASSERT_TRUE(renderer_.Load(content, &error)) << error;
    renderer_.ResetCounts();
    renderer_.DrawFrame(content);
    EXPECT_EQ(renderer_.Draws(), 2u);
    const uint64_t calls = renderer_.GlCalls();
    EXPECT_GT(calls, 2u);
    renderer_.ResetCounts();
    renderer_.DrawFrame(content);
    EXPECT_EQ(renderer_.GlCalls(), calls);
    // Top left and bottom right quarters, still in the framebuffer after the blit and swap.
    const std::vector<uint8_t> rgba = renderer_.ReadPicture();
    auto lit = [&](int x, int y) {
        const uint8_t* p = &rgba[4 * (static_cast<size_t>(y) * kW + x)];
        return p[0] > 0 || p[1] > 0 || p[2] > 0;
    };
    EXPECT_TRUE(lit(kW / 4, kH / 4));
    EXPECT_TRUE(lit(3 * kW / 4, 3 * kH / 4));
    EXPECT_FALSE(lit(3 * kW / 4, kH / 4));
    EXPECT_FALSE(lit(kW / 4, 3 * kH / 4));
}

TEST_F(MinimalRendererTest, ALightDropsItsDarkTexelsAndLiesBehindSurfaces) {
    // A glow (black corners) near the eye, then a surface behind it over the
    // same square: the glow's depth is pushed to the far plane, as the show's
    // effect does, so the surface passes everywhere.
    Batch glow = Identity(true, false);
    glow.texture = "f1.jpg";
    glow.factor[0] = glow.factor[1] = glow.factor[2] = glow.factor[3] = 1;
    SceneContent content;
    content.Add(glow, Square(-1, 1, 1, -1, 0.25f));
    std::string error;
    ASSERT_TRUE(renderer_.Load(content, &error)) << error;
    const uint64_t full = uint64_t{kW} * kH;
    const uint64_t glowOnly = renderer_.CountFragments(content);
    EXPECT_GT(glowOnly, 0u);
    EXPECT_LT(glowOnly, full) << "dark texels are dropped";
    content.Add(Identity(false, false), Square(-1, 1, 1, -1, 0.5f));
    ASSERT_TRUE(renderer_.Load(content, &error)) << error;
    EXPECT_EQ(renderer_.CountFragments(content), glowOnly + full);
}

TEST_F(MinimalRendererTest, AMissingTextureIsAnError) {
    SceneContent content;
    Batch b = Identity(false, false);
    b.texture = "no-such-texture.jpg";
    content.Add(b, Square(-1, 1, 1, -1, 0.5f));
    std::string error;
    EXPECT_FALSE(renderer_.Load(content, &error));
    EXPECT_NE(error.find("no-such-texture.jpg"), std::string::npos);
}

}  // namespace
