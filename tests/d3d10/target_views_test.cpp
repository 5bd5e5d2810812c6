// Render targets and depth buffers beyond the show's own: slices of a texture
// array, 32-bit float depth and mip levels of a depth buffer, each drawn into
// and read back through the view bound.
#include <gtest/gtest.h>

#include "gl_device_fixture.h"

namespace d3d10test {
namespace {

// Draws quads into views of single array slices and mip levels and reads them back, so that a view
// reaching the wrong storage shows as a wrong colour. The helpers put what they create in owned,
// and the tests release nothing themselves. Target binds a view with a viewport of its size,
// DrawQuad draws at one depth in one colour, and Pixel reads from the target bound at that moment,
// so a test binds a view before it looks at it.
class TargetViewsTest : public GlDeviceTest {
protected:
    ID3D10Texture2D* MakeTexture(const D3D10_TEXTURE2D_DESC& desc) {
        ID3D10Texture2D* texture = nullptr;
        // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which a function
        // with a result does not allow.
        EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, &texture), S_OK);
        owned.push_back(texture);
        return texture;
    }
    ID3D10RenderTargetView* SliceView(ID3D10Texture2D* texture, UINT mip, UINT first, UINT count) {
        D3D10_RENDER_TARGET_VIEW_DESC desc{};
        desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.ViewDimension = D3D10_RTV_DIMENSION_TEXTURE2DARRAY;
        // In order: mip level, first slice, number of slices.
        desc.Texture2DArray = {mip, first, count};
        ID3D10RenderTargetView* view = nullptr;
        EXPECT_EQ(device->CreateRenderTargetView(texture, &desc, &view), S_OK);
        owned.push_back(view);
        return view;
    }
    ID3D10RenderTargetView* LevelView(ID3D10Texture2D* texture, UINT mip) {
        D3D10_RENDER_TARGET_VIEW_DESC desc{};
        // Format stays zero, DXGI_FORMAT_UNKNOWN, which makes the view take the texture's own
        // format.
        desc.ViewDimension = D3D10_RTV_DIMENSION_TEXTURE2D;
        desc.Texture2D.MipSlice = mip;
        ID3D10RenderTargetView* view = nullptr;
        EXPECT_EQ(device->CreateRenderTargetView(texture, &desc, &view), S_OK);
        owned.push_back(view);
        return view;
    }
    ID3D10DepthStencilView* DepthView(ID3D10Texture2D* texture, UINT mip) {
        D3D10_DEPTH_STENCIL_VIEW_DESC desc{};
        desc.ViewDimension = D3D10_DSV_DIMENSION_TEXTURE2D;
        desc.Texture2D.MipSlice = mip;
        ID3D10DepthStencilView* view = nullptr;
        EXPECT_EQ(device->CreateDepthStencilView(texture, &desc, &view), S_OK);
        owned.push_back(view);
        return view;
    }
    void Target(ID3D10RenderTargetView* colour, ID3D10DepthStencilView* depth, UINT side) {
        device->OMSetRenderTargets(1, &colour, depth);
        // Binding a target does not change the viewport, so it has to follow each change of size.
        // The caller passes the edge length of the bound level, such as 64 for level 3 of a 512
        // texture.
        D3D10_VIEWPORT viewport{0, 0, side, side, 0.0f, 1.0f};
        device->RSSetViewports(1, &viewport);
    }
    void DrawQuad(float z, float r, float g, float b) {
        BindVertices(FullQuad(z), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        SetTint(r, g, b, 1);
        device->Draw(4, 0);
    }
};

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

TEST_F(TargetViewsTest, ArraySlicesAreTargetsOfTheirOwn) {
    D3D10_TEXTURE2D_DESC desc = TextureDesc(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_BIND_RENDER_TARGET);
    desc.ArraySize = 2;
    ID3D10Texture2D* array = MakeTexture(desc);
    ID3D10RenderTargetView* whole = nullptr;
    // No description means a view of the whole resource, here both slices.
    ASSERT_EQ(device->CreateRenderTargetView(array, nullptr, &whole), S_OK);
    owned.push_back(whole);
    ID3D10RenderTargetView* first = SliceView(array, 0, 0, 1);
    ID3D10RenderTargetView* second = SliceView(array, 0, 1, 1);

    // A clear of the whole array reaches every slice.
    const float blue[4] = {0, 0, 1, 1};
    device->ClearRenderTargetView(whole, blue);
    Target(second, nullptr, 8);
    EXPECT_EQ(Pixel(4, 4), kBlue) << "second slice after clearing the array";
    DrawQuad(0.5f, 0, 1, 0);
    EXPECT_EQ(Pixel(4, 4), kGreen) << "second slice drawn";
    Target(first, nullptr, 8);
    EXPECT_EQ(Pixel(4, 4), kBlue) << "first slice untouched";
    // A view of the whole array draws into its first slice.
    Target(whole, nullptr, 8);
    // By now the first slice is blue and the second green. Red through the whole-array view must
    // change the first alone.
    DrawQuad(0.5f, 1, 0, 0);
    EXPECT_EQ(Pixel(4, 4), kRed) << "the array's first slice drawn";
    Target(second, nullptr, 8);
    EXPECT_EQ(Pixel(4, 4), kGreen) << "second slice kept";
}

// 0.001 and 0.00100001 are one value in 24 bits (both 16777 / (2^24 - 1)),
// two in a float: the nearer quad wins only with 32-bit float depth.
TEST_F(TargetViewsTest, FloatDepthTellsApartWhatTwentyFourBitsCannot) {
    ID3D10Texture2D* colour = MakeTexture(TextureDesc(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_BIND_RENDER_TARGET));
    ID3D10Texture2D* depth = MakeTexture(TextureDesc(8, 8, DXGI_FORMAT_D32_FLOAT, D3D10_BIND_DEPTH_STENCIL));
    ID3D10RenderTargetView* target = LevelView(colour, 0);
    // Hides the fixture's member of the same name: below, depthView is the 32-bit float buffer.
    ID3D10DepthStencilView* depthView = nullptr;
    ASSERT_EQ(device->CreateDepthStencilView(depth, nullptr, &depthView), S_OK);
    owned.push_back(depthView);
    Target(target, depthView, 8);
    const float black[4] = {0, 0, 0, 1};
    device->ClearRenderTargetView(target, black);

    // The stencil flag goes along although D32_FLOAT has no stencil; the depth part must still be
    // cleared.
    device->ClearDepthStencilView(depthView, D3D10_CLEAR_DEPTH | D3D10_CLEAR_STENCIL, 1.0f, 0);
    // The farther quad goes first. At equal depths the second quad would fail the less-than test
    // and leave red, so green shows that the values were told apart; the other way round the
    // nearer quad would win in either format.
    DrawQuad(0.00100001f, 1, 0, 0);
    DrawQuad(0.001f, 0, 1, 0);
    EXPECT_EQ(Pixel(4, 4), kGreen);

    // Cleared nearer than both: neither is drawn.
    device->ClearRenderTargetView(target, black);
    device->ClearDepthStencilView(depthView, D3D10_CLEAR_DEPTH, 0.0009999f, 0);
    DrawQuad(0.001f, 0, 0, 1);
    EXPECT_EQ(Pixel(4, 4), kBlack);
}

TEST_F(TargetViewsTest, DepthMipLevelsAreDepthBuffersOfTheirOwn) {
    D3D10_TEXTURE2D_DESC depthDesc = TextureDesc(512, 512, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D10_BIND_DEPTH_STENCIL);
    // 512 halves nine times down to 1, so 10 levels are the full chain.
    depthDesc.MipLevels = 10;
    ID3D10Texture2D* depth = MakeTexture(depthDesc);
    D3D10_TEXTURE2D_DESC made{};
    depth->GetDesc(&made);
    EXPECT_EQ(made.MipLevels, 10u);
    // Level 2 is 128 x 128, level 3 64 x 64: colour levels of those sizes draw with them.
    D3D10_TEXTURE2D_DESC colourDesc = TextureDesc(128, 128, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_BIND_RENDER_TARGET);
    colourDesc.MipLevels = 2;
    ID3D10Texture2D* colour = MakeTexture(colourDesc);
    ID3D10RenderTargetView* large = LevelView(colour, 0);
    ID3D10RenderTargetView* small = LevelView(colour, 1);
    ID3D10DepthStencilView* level2 = DepthView(depth, 2);
    ID3D10DepthStencilView* level3 = DepthView(depth, 3);
    device->ClearDepthStencilView(level2, D3D10_CLEAR_DEPTH, 1.0f, 0);
    // Cleared last and to a nearer value: if both views shared storage, 0.25 would stand in level
    // 2 as well and the red quad at 0.5 would be rejected.
    device->ClearDepthStencilView(level3, D3D10_CLEAR_DEPTH, 0.25f, 0);
    const float black[4] = {0, 0, 0, 1};
    device->ClearRenderTargetView(large, black);
    device->ClearRenderTargetView(small, black);

    Target(large, level2, 128);
    DrawQuad(0.5f, 1, 0, 0);
    EXPECT_EQ(Pixel(100, 100), kRed) << "level 2 kept its own clear";
    Target(small, level3, 64);
    // 0.5 is behind the 0.25 cleared here, so this quad leaves the target black; the next, at 0.1,
    // is in front and shows.
    DrawQuad(0.5f, 0, 1, 0);
    EXPECT_EQ(Pixel(50, 50), kBlack) << "level 3 holds 0.25";
    DrawQuad(0.1f, 0, 0, 1);
    EXPECT_EQ(Pixel(50, 50), kBlue);
    Target(large, level2, 128);
    EXPECT_EQ(Pixel(100, 100), kRed) << "colour level 0 kept";
}

}  // namespace
}  // namespace d3d10test
