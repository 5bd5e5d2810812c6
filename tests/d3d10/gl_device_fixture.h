// A real device on an 800 x 600 popup window, as the show makes it, with the
// back buffer and a D24S8 buffer bound, one full viewport and the fixed test
// program. Draws take clip-space vertices; pixels are read back from the
// render target, top row first.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "d3d10/d3d10.h"
#include "d3d10/tools.h"
#include "tests/support/show_window.h"

namespace d3d10test {

struct Vertex {
    float x, y, z;
    float u, v;
};

using Rgba = std::array<int, 4>;

// A texture of one level and one slice, default usage, not multisampled.
inline D3D10_TEXTURE2D_DESC TextureDesc(UINT width, UINT height, DXGI_FORMAT format, UINT bind) {
    return {width, height, 1, 1, format, {1, 0}, D3D10_USAGE_DEFAULT, bind, 0, 0};
}

// Made once per test program: the window layer keeps its windows to the end.
HWND TestWindow();

using showtest::ShowSwapChainDesc;

class GlDeviceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override;
    void TearDown() override;

    // Vertex buffer bound to slot 0 with the fixed layout, topology set. A
    // staging one (no bind flags, CPU read and write) is bound as well.
    ID3D10Buffer* BindVertices(const std::vector<Vertex>& vertices, D3D10_PRIMITIVE_TOPOLOGY topology,
                               D3D10_USAGE usage = D3D10_USAGE_IMMUTABLE);
    void SetTint(float r, float g, float b, float a);
    void ClearColor(float r, float g, float b, float a);
    ID3D10RasterizerState* MakeRasterizer(D3D10_CULL_MODE cull, bool frontCounterClockwise, bool depthClip = true);
    ID3D10BlendState* MakeBlend(const D3D10_BLEND_DESC& desc);

    Rgba Pixel(int x, int y);
    // GL calls the device made since the last reset.
    uint64_t GlCalls() const { return d3d10gl::AsGlDevice(device)->Counters().glCalls; }
    void ResetCounters() { d3d10gl::AsGlDevice(device)->ResetCounters(); }

    ID3D10Device* device = nullptr;
    IDXGISwapChain* swapChain = nullptr;
    ID3D10RenderTargetView* renderTarget = nullptr;
    ID3D10Texture2D* depthBuffer = nullptr;
    ID3D10DepthStencilView* depthView = nullptr;
    ID3D10InputLayout* layout = nullptr;
    d3d10gl::FixedProgram program;
    std::vector<IUnknown*> owned;  // released in TearDown

private:
    uint64_t glErrorsAtStart_ = 0;
};

// A full-target quad as a strip, clockwise on screen, at depth z.
std::vector<Vertex> FullQuad(float z);

}  // namespace d3d10test
