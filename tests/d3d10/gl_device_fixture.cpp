/*
 * Gives a test a working D3D10 device on a window, with targets, viewport, program and input
 * layout in place, and takes it all down again. SetUp builds in order of need: the device first,
 * then the depth buffer, its view, the program and the layout made from that program's signature.
 * The helpers then make state, bind vertices and read pixels through the same device. Buffers and
 * states they make go into a shared list that TearDown releases before the fixture's own objects.
 * The GL error count taken at the start is compared at the end, so a GL error fails the test even
 * if its pixels are right.
 */
#include "gl_device_fixture.h"

#include "win32/windows.h"

namespace d3d10test {

HWND TestWindow() { return showtest::PopupWindow(L"d3d10test", L"d3d10 test"); }

std::vector<Vertex> FullQuad(float z) {
    // Strip order is top left, top right, bottom left, bottom right. The first triangle, (-1,1),
    // (1,1), (-1,-1), runs clockwise with y up, and v is 0 at the top edge.
    return {{-1, 1, z, 0, 0}, {1, 1, z, 1, 0}, {-1, -1, z, 0, 1}, {1, -1, z, 1, 1}};
}

void GlDeviceTest::SetUp() {
    // Taken before the device exists, so that errors raised while making it count against the test
    // too.
    glErrorsAtStart_ = d3d10gl::GlErrorCount();
    // A fatal failure inside the helper returns from the helper alone; the macro makes SetUp stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(showtest::CreateDeviceOnWindow(TestWindow(), &swapChain, &device, &renderTarget));
    const D3D10_TEXTURE2D_DESC depthDesc =
        TextureDesc(kWidth, kHeight, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D10_BIND_DEPTH_STENCIL);
    ASSERT_EQ(device->CreateTexture2D(&depthDesc, nullptr, &depthBuffer), S_OK);
    ASSERT_EQ(device->CreateDepthStencilView(depthBuffer, nullptr, &depthView), S_OK);
    device->OMSetRenderTargets(1, &renderTarget, depthView);
    D3D10_VIEWPORT viewport{0, 0, kWidth, kHeight, 0.0f, 1.0f};
    device->RSSetViewports(1, &viewport);
    ASSERT_TRUE(d3d10gl::CreateFixedProgram(device, &program));
    d3d10gl::UseFixedProgram(device, program);
    // These offsets must follow Vertex: three 4-byte floats put TEXCOORD at byte 12, and the whole
    // vertex is 20 bytes.
    const D3D10_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D10_INPUT_PER_VERTEX_DATA, 0},
    };
    ASSERT_EQ(device->CreateInputLayout(elements, 2, program.signature.data(), program.signature.size(), &layout),
              S_OK);
    device->IASetInputLayout(layout);
    // With the default LESS test, a quad at z 0.5 passes against this 1.0.
    device->ClearDepthStencilView(depthView, D3D10_CLEAR_DEPTH | D3D10_CLEAR_STENCIL, 1.0f, 0);
    ClearColor(0, 0, 0, 1);
}

void GlDeviceTest::TearDown() {
    // gtest runs TearDown even after a fatal failure in SetUp, so the device may be null here. A
    // test may also have released it and set it to null.
    if (device != nullptr) {
        device->ClearState();
        d3d10gl::DestroyFixedProgram(device, &program);
    }
    for (IUnknown* object : owned) object->Release();
    for (IUnknown* object :
         std::initializer_list<IUnknown*>{layout, depthView, depthBuffer, renderTarget, swapChain, device})
        if (object != nullptr) object->Release();
    EXPECT_EQ(d3d10gl::GlErrorCount(), glErrorsAtStart_) << "GL reported errors (see stderr)";
}

ID3D10Buffer* GlDeviceTest::BindVertices(const std::vector<Vertex>& vertices, D3D10_PRIMITIVE_TOPOLOGY topology,
                                         D3D10_USAGE usage) {
    // D3D10 wants CPU write access on a dynamic buffer and allows no bind flags on a staging one.
    UINT cpuAccess = usage == D3D10_USAGE_DYNAMIC   ? static_cast<UINT>(D3D10_CPU_ACCESS_WRITE)
                     : usage == D3D10_USAGE_STAGING ? static_cast<UINT>(D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE)
                                                    : 0u;
    UINT bind = usage == D3D10_USAGE_STAGING ? 0u : static_cast<UINT>(D3D10_BIND_VERTEX_BUFFER);
    D3D10_BUFFER_DESC desc{static_cast<UINT>(vertices.size() * sizeof(Vertex)), usage, bind, cpuAccess, 0};
    D3D10_SUBRESOURCE_DATA data{vertices.data(), 0, 0};
    ID3D10Buffer* buffer = nullptr;
    EXPECT_EQ(device->CreateBuffer(&desc, &data, &buffer), S_OK);
    // The fixture owns the buffer from here; a caller must not release the pointer it gets.
    owned.push_back(buffer);
    UINT stride = sizeof(Vertex), offset = 0;
    device->IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
    device->IASetPrimitiveTopology(topology);
    return buffer;
}

void GlDeviceTest::SetTint(float r, float g, float b, float a) {
    const float tint[4] = {r, g, b, a};
    d3d10gl::SetFixedTint(device, program, tint, false);
}

void GlDeviceTest::ClearColor(float r, float g, float b, float a) {
    const float color[4] = {r, g, b, a};
    device->ClearRenderTargetView(renderTarget, color);
}

ID3D10RasterizerState* GlDeviceTest::MakeRasterizer(D3D10_CULL_MODE cull, bool frontCounterClockwise, bool depthClip) {
    D3D10_RASTERIZER_DESC desc{};
    desc.FillMode = D3D10_FILL_SOLID;
    desc.CullMode = cull;
    desc.FrontCounterClockwise = frontCounterClockwise;
    desc.DepthClipEnable = depthClip;
    ID3D10RasterizerState* state = nullptr;
    EXPECT_EQ(device->CreateRasterizerState(&desc, &state), S_OK);
    owned.push_back(state);
    return state;
}

ID3D10BlendState* GlDeviceTest::MakeBlend(const D3D10_BLEND_DESC& desc) {
    ID3D10BlendState* state = nullptr;
    EXPECT_EQ(device->CreateBlendState(&desc, &state), S_OK);
    owned.push_back(state);
    return state;
}

Rgba GlDeviceTest::Pixel(int x, int y) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // No real channel is negative, so a failed read or a point outside the buffer cannot match an
    // expected colour.
    if (!d3d10gl::ReadBackBuffer(device, &width, &height, &rgba) || x >= width || y >= height) return {-1, -1, -1, -1};
    // Four bytes a pixel: (400, 300) at width 800 is byte (300 * 800 + 400) * 4 = 961600.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace d3d10test
