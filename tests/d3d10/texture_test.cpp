// RGBA8 textures as the texture loader makes them: data per mip level, rows
// top first, any pitch; sampled through PSSetShaderResources.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gl_device_fixture.h"

namespace d3d10test {
namespace {

// Uploads small textures with known texels, draws them on a quad and compares the pixels read
// back. Texel packs a colour with red in the lowest byte and full alpha, which is R8G8B8A8 order
// in little-endian memory. Bind sets a view in slot 0 and prepares the program, so it has to come
// before the draw.
constexpr uint32_t Texel(uint8_t r, uint8_t g, uint8_t b) { return r | g << 8 | b << 16 | 0xffu << 24; }

class TextureTest : public GlDeviceTest {
protected:
    ID3D10ShaderResourceView* Bind(ID3D10Texture2D* texture) {
        ID3D10ShaderResourceView* view = nullptr;
        EXPECT_EQ(device->CreateShaderResourceView(texture, nullptr, &view), S_OK);
        owned.push_back(view);
        device->PSSetShaderResources(0, 1, &view);
        // A white tint leaves the texels as they are, so pixels can be compared with them
        // directly.
        const float white[4] = {1, 1, 1, 1};
        d3d10gl::SetFixedTint(device, program, white, true);
        return view;
    }
    void ExpectNear(Rgba got, Rgba want, const char* where) {
        // One step per channel is allowed for rounding: for 255, 254 passes and 253 does not.
        for (int i = 0; i < 4; ++i) EXPECT_LE(std::abs(got[i] - want[i]), 1) << where << " channel " << i;
    }
};

TEST_F(TextureTest, RowsArriveTopFirstWhateverThePitch) {
    // 2 x 2 texels in rows of 16 bytes, half of each row padding.
    const uint32_t rows[8] = {Texel(255, 0, 0), Texel(0, 255, 0),     0xdeadbeef, 0xdeadbeef,
                              Texel(0, 0, 255), Texel(255, 255, 255), 0xdeadbeef, 0xdeadbeef};
    D3D10_TEXTURE2D_DESC desc{
        2, 2, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_IMMUTABLE, D3D10_BIND_SHADER_RESOURCE, 0, 0};
    // The pitch is 16 bytes where two texels take 8, so the second row starts at rows[4]; reading
    // the rows as packed would fetch padding for the bottom half.
    D3D10_SUBRESOURCE_DATA data{rows, 16, 0};
    ID3D10Texture2D* texture = nullptr;
    ASSERT_EQ(device->CreateTexture2D(&desc, &data, &texture), S_OK);
    owned.push_back(texture);
    Bind(texture);
    BindVertices(FullQuad(0.5f), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    device->Draw(4, 0);
    // Texel centres: a quarter of the way in from each side.
    ExpectNear(Pixel(200, 150), {255, 0, 0, 255}, "top left");
    ExpectNear(Pixel(600, 150), {0, 255, 0, 255}, "top right");
    ExpectNear(Pixel(200, 450), {0, 0, 255, 255}, "bottom left");
    ExpectNear(Pixel(600, 450), {255, 255, 255, 255}, "bottom right");
}

TEST_F(TextureTest, ZeroMipLevelsIsTheFullChainAndEachLevelIsItsOwn) {
    // 4 x 4, 2 x 2, 1 x 1: one colour per level.
    const uint32_t colours[3] = {Texel(255, 0, 0), Texel(0, 255, 0), Texel(0, 0, 255)};
    std::vector<std::vector<uint32_t>> levels;
    std::vector<D3D10_SUBRESOURCE_DATA> data;
    for (UINT level = 0, side = 4; level < 3; ++level, side /= 2) {
        levels.emplace_back(side * side, colours[level]);
        // The pointer stays valid while levels grows: the inner vectors are moved, and their
        // texels stay where they are. The pitches are 16, 8 and 4 bytes.
        data.push_back({levels.back().data(), side * 4, 0});
    }
    D3D10_TEXTURE2D_DESC desc{
        4, 4, 0, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_IMMUTABLE, D3D10_BIND_SHADER_RESOURCE, 0, 0};
    ID3D10Texture2D* texture = nullptr;
    ASSERT_EQ(device->CreateTexture2D(&desc, data.data(), &texture), S_OK);
    owned.push_back(texture);
    D3D10_TEXTURE2D_DESC made{};
    texture->GetDesc(&made);
    EXPECT_EQ(made.MipLevels, 3u);
    Bind(texture);

    // Magnified: level 0. Four texels on two pixels: level 1.
    BindVertices(FullQuad(0.5f), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    device->Draw(4, 0);
    ExpectNear(Pixel(400, 300), {255, 0, 0, 255}, "magnified");
    // Clip space is 2 wide, so 4 / kWidth covers two pixels. Four texels across two pixels is a
    // ratio of 2, and log2(2) = 1 selects level 1. Depth 0.25 puts this quad in front of the
    // first, at 0.5.
    const float right = -1.0f + 4.0f / kWidth, bottom = 1.0f - 4.0f / kHeight;
    BindVertices(
        {{-1, 1, 0.25f, 0, 0}, {right, 1, 0.25f, 1, 0}, {-1, bottom, 0.25f, 0, 1}, {right, bottom, 0.25f, 1, 1}},
        D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    device->Draw(4, 0);
    ExpectNear(Pixel(0, 0), {0, 255, 0, 255}, "minified");
}

}  // namespace
}  // namespace d3d10test
