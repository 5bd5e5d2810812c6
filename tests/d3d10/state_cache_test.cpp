// Lazy state: recorded by the D3D10 calls, applied by draws only where GL
// differs; shared state objects; ClearState and the Get calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "d3d10/device.h"
#include "d3d10/gl_dialect.h"
#include "gl_device_fixture.h"

namespace d3d10test {
namespace {

// Checks that D3D10 state calls are only recorded and that a draw sends GL just what differs. The
// fixture makes a quad, two rasterizer states and a blend state; the tests bind, draw and compare
// counters, object pointers, Get results or pixels. Where repeated state is measured, a first draw
// brings GL in line with the record before the counters are reset. The last test works on the GL
// state cache directly, behind the device's back, so it ends by making the device forget what it
// knew.
class StateCacheTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        // These count what each draw applies: draws go out one by one.
        d3d10gl::AsGlDevice(device)->SetDrawMerging(false);
        vertices = BindVertices(FullQuad(0.5f), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        // The two rasterizer states differ only in which winding is the front, so going from one
        // to the other needs a single glFrontFace.
        frontCcw = MakeRasterizer(D3D10_CULL_BACK, true, false);
        frontCw = MakeRasterizer(D3D10_CULL_BACK, false, false);
        D3D10_BLEND_DESC desc{};
        desc.BlendEnable[0] = TRUE;
        desc.SrcBlend = D3D10_BLEND_SRC_ALPHA;
        // Weighting the destination by the blend factor makes the factor passed to OMSetBlendState
        // matter to the result.
        desc.DestBlend = D3D10_BLEND_BLEND_FACTOR;
        desc.BlendOp = desc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
        desc.SrcBlendAlpha = D3D10_BLEND_ONE;
        desc.DestBlendAlpha = D3D10_BLEND_ZERO;
        for (UINT8& mask : desc.RenderTargetWriteMask) mask = D3D10_COLOR_WRITE_ENABLE_ALL;
        blend = MakeBlend(desc);
    }

    // Gives the tests the cache, the vertex arrays and the counters. The static_cast is unchecked
    // and holds only while device is a d3d10gl::Device.
    d3d10gl::GlContext& Gl() { return static_cast<d3d10gl::Device*>(d3d10gl::AsGlDevice(device))->Context(); }

    ID3D10Buffer* vertices = nullptr;
    ID3D10RasterizerState* frontCcw = nullptr;
    ID3D10RasterizerState* frontCw = nullptr;
    ID3D10BlendState* blend = nullptr;
};

TEST_F(StateCacheTest, RebindingWhatIsBoundCostsNoGlCall) {
    const float factor[4] = {0.75f, 0.75f, 0.75f, 1};
    UINT stride = sizeof(Vertex), offset = 0;
    device->OMSetBlendState(blend, factor, D3D10_DEFAULT_SAMPLE_MASK);
    device->RSSetState(frontCcw);
    // This draw brings GL in line with the recorded state. Without it the draw measured below
    // would also pay for the blend and rasterizer changes.
    device->Draw(4, 0);
    ResetCounters();
    device->OMSetBlendState(blend, factor, D3D10_DEFAULT_SAMPLE_MASK);
    device->RSSetState(frontCcw);
    device->IASetInputLayout(layout);
    device->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
    device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    device->OMSetRenderTargets(1, &renderTarget, depthView);
    d3d10gl::UseFixedProgram(device, program);
    EXPECT_EQ(GlCalls(), 0u) << "binding alone never calls GL";
    device->Draw(4, 0);
    EXPECT_EQ(GlCalls(), 1u) << "only the draw itself";
}

TEST_F(StateCacheTest, StateThatComesBackBeforeADrawNeverReachesGl) {
    const float factor[4] = {0.75f, 0.75f, 0.75f, 1};
    device->OMSetBlendState(blend, factor, D3D10_DEFAULT_SAMPLE_MASK);
    // GL is left with the clockwise front, and the loop opens with the other winding, so its first
    // draw needs a change too. Starting from frontCcw would give 19 state changes instead of 20.
    device->RSSetState(frontCw);
    device->Draw(4, 0);
    ResetCounters();
    // The emitters' pattern: the default blend state in between is undone
    // before anything is drawn, and only the winding changes per draw.
    for (int particle = 0; particle < 10; ++particle) {
        device->OMSetBlendState(blend, factor, D3D10_DEFAULT_SAMPLE_MASK);
        device->RSSetState(frontCcw);
        device->Draw(4, 0);
        device->RSSetState(frontCw);
        device->Draw(4, 0);
        // The next pass binds blend again before its first draw, and after the last pass nothing
        // is drawn, so this default never takes effect.
        device->OMSetBlendState(nullptr, nullptr, D3D10_DEFAULT_SAMPLE_MASK);
    }
    const d3d10gl::GlCounters& counters = d3d10gl::AsGlDevice(device)->Counters();
    // Ten passes of two draws make 20 draws; each flips the winding once, so 20 glFrontFace + 20
    // draw calls = 40 GL calls. Blend changes that got through would push the totals up.
    EXPECT_EQ(counters.draws, 20u);
    EXPECT_EQ(counters.stateChanges, 20u) << "one glFrontFace per draw";
    EXPECT_EQ(counters.glCalls, 40u);
}

TEST_F(StateCacheTest, VertexArraysAreMadeOncePerBufferCombination) {
    ID3D10Buffer* other = BindVertices(FullQuad(0.25f), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    UINT stride = sizeof(Vertex), offset = 0;
    // Vertex arrays are made by draws, not by binding, so at this point neither buffer has added
    // one in this test.
    size_t before = Gl().vertexArrays.Size();
    for (ID3D10Buffer* buffer : {vertices, other, vertices, other}) {
        device->IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
        device->Draw(4, 0);
    }
    EXPECT_EQ(Gl().vertexArrays.Size(), before + 2);
    // Another offset into the same buffer is another combination.
    UINT shifted = sizeof(Vertex);
    device->IASetVertexBuffers(0, 1, &vertices, &stride, &shifted);
    // Starting one vertex in, the four-vertex quad has three left, so a draw of 4 would read past
    // the buffer.
    device->Draw(3, 0);
    EXPECT_EQ(Gl().vertexArrays.Size(), before + 3);
}

TEST_F(StateCacheTest, IdenticalDescriptionsShareOneObject) {
    D3D10_RASTERIZER_DESC desc{};
    frontCcw->GetDesc(&desc);
    desc.FrontCounterClockwise = 7;  // any non-zero BOOL is TRUE
    ID3D10RasterizerState* same = nullptr;
    ASSERT_EQ(device->CreateRasterizerState(&desc, &same), S_OK);
    // Compared byte by byte, 7 and TRUE (1) would be different descriptions; the match shows that
    // the BOOL is normalised before the lookup.
    EXPECT_EQ(same, frontCcw);
    same->Release();
    D3D10_BLEND_DESC blendDesc{};
    blend->GetDesc(&blendDesc);
    ID3D10BlendState* sameBlend = nullptr;
    ASSERT_EQ(device->CreateBlendState(&blendDesc, &sameBlend), S_OK);
    EXPECT_EQ(sameBlend, blend);
    sameBlend->Release();
    // The counterpart: descriptions that differ must not be merged, or handing out one object for
    // everything would pass the checks above.
    EXPECT_NE(frontCcw, frontCw);
}

TEST_F(StateCacheTest, GetCallsHandOutAReference) {
    device->RSSetState(frontCw);
    ID3D10RasterizerState* got = nullptr;
    device->RSGetState(&got);
    ASSERT_EQ(got, frontCw);
    // Ours (1) + the one just handed out (1) + this one: the binding holds
    // none that a program can see.
    EXPECT_EQ(got->AddRef(), 3u);
    // One release for the AddRef in the check, one for the reference from RSGetState, which leaves
    // the fixture's own.
    got->Release();
    got->Release();
}

TEST_F(StateCacheTest, ClearStateReturnsEveryBindingToItsDefault) {
    const float factor[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    // Factor 0.5 and mask 0x3 are both off their defaults (1.0 and all bits), so a ClearState that
    // skipped them would show.
    device->OMSetBlendState(blend, factor, 0x3);
    device->RSSetState(frontCcw);
    device->ClearState();

    // Each output starts at a value other than the expected default, so a Get call that left its
    // argument untouched would fail the check.
    ID3D10BlendState* gotBlend = blend;
    float gotFactor[4] = {};
    UINT gotMask = 0;
    device->OMGetBlendState(&gotBlend, gotFactor, &gotMask);
    EXPECT_EQ(gotBlend, nullptr);
    for (float f : gotFactor) EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(gotMask, D3D10_DEFAULT_SAMPLE_MASK);
    ID3D10RasterizerState* gotRaster = frontCcw;
    device->RSGetState(&gotRaster);
    EXPECT_EQ(gotRaster, nullptr);
    D3D10_PRIMITIVE_TOPOLOGY topology = D3D10_PRIMITIVE_TOPOLOGY_POINTLIST;
    device->IAGetPrimitiveTopology(&topology);
    EXPECT_EQ(topology, D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED);
    UINT viewports = 5;
    device->RSGetViewports(&viewports, nullptr);
    EXPECT_EQ(viewports, 0u);
    ID3D10RenderTargetView* target = renderTarget;
    ID3D10DepthStencilView* depth = depthView;
    device->OMGetRenderTargets(1, &target, &depth);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(depth, nullptr);
    ID3D10Buffer* buffer = vertices;
    device->IAGetVertexBuffers(0, 1, &buffer, nullptr, nullptr);
    EXPECT_EQ(buffer, nullptr);

    // With nothing bound a draw does nothing, and GL is left alone.
    ResetCounters();
    device->Draw(4, 0);
    EXPECT_EQ(GlCalls(), 0u);
}

TEST_F(StateCacheTest, AfterClearStateDrawsUseTheDefaultStates) {
    // Counter-clockwise front culls the clockwise quad; after ClearState the
    // default (clockwise front) draws it again, though GL still held the old.
    device->RSSetState(frontCcw);
    device->Draw(4, 0);
    ASSERT_EQ(Pixel(400, 300), (Rgba{0, 0, 0, 255}));
    device->ClearState();
    // ClearState dropped the targets, viewport, program and input bindings, so they are bound
    // again. Rasterizer, blend and depth states are not: the draw has to take the defaults for
    // them.
    device->OMSetRenderTargets(1, &renderTarget, depthView);
    D3D10_VIEWPORT viewport{0, 0, kWidth, kHeight, 0.0f, 1.0f};
    device->RSSetViewports(1, &viewport);
    d3d10gl::UseFixedProgram(device, program);
    device->IASetInputLayout(layout);
    UINT stride = sizeof(Vertex), offset = 0;
    device->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
    device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    device->Draw(4, 0);
    EXPECT_EQ(Pixel(400, 300), (Rgba{255, 255, 255, 255}));
}

TEST_F(StateCacheTest, AfterForgetEverySetterCallsGlAgain) {
    // A value the cache still thought known after Forget() would skip its GL
    // call while GL holds something else.
    d3d10gl::GlStateCache& cache = Gl().cache;
    // OpenGL ES has no polygon mode and a fixed restart index: those setters
    // make no GL call there at all.
    const bool es = std::string(d3d10gl::dialect::Name()).find("ES") != std::string::npos;
    // Each entry is a setter with fixed arguments, which the loop below runs three times. A setter
    // without an entry here is not checked.
    const std::vector<std::pair<const char*, std::function<void()>>> setters = {
        {"draw framebuffer", [&] { cache.BindDrawFramebuffer(0); }},
        {"read framebuffer", [&] { cache.BindReadFramebuffer(0); }},
        {"program", [&] { cache.UseProgram(0); }},
        {"vertex array", [&] { cache.BindVertexArray(0); }},
        {"array buffer", [&] { cache.BindArrayBuffer(0); }},
        {"copy-write buffer", [&] { cache.BindCopyWriteBuffer(0); }},
        {"uniform buffer", [&] { cache.BindUniformBufferBase(3, 0); }},
        {"texture", [&] { cache.BindTexture(3, 0); }},
        {"sampler", [&] { cache.BindSampler(3, 0); }},
        {"cap", [&] { cache.SetCap(d3d10gl::GlCap::DepthClamp, true); }},
        {"blend enabled", [&] { cache.SetBlendEnabled(0, true); }},
        {"colour mask", [&] { cache.SetColorMask(0, 7); }},
        {"blend funcs", [&] { cache.SetBlendFuncs({}); }},
        {"blend colour",
         [&] {
             cache.SetBlendColor({0.5f, 0.5f, 0.5f, 0.5f});
         }},
        {"cull face", [&] { cache.SetCullFace(GL_FRONT); }},
        {"front face", [&] { cache.SetFrontFace(GL_CCW); }},
        {"polygon mode", [&] { cache.SetPolygonMode(false); }},
        {"polygon offset", [&] { cache.SetPolygonOffset(1.0f, 1.0f); }},
        {"depth func", [&] { cache.SetDepthFunc(GL_LEQUAL); }},
        {"depth mask", [&] { cache.SetDepthMask(false); }},
        {"stencil write mask", [&] { cache.SetStencilWriteMask(0xff); }},
        {"viewport", [&] { cache.SetViewport(0, 0, 16, 16); }},
        {"depth range", [&] { cache.SetDepthRange(0.25f, 0.75f); }},
        {"restart index", [&] { cache.SetPrimitiveRestartIndex(7); }},
    };
    for (const auto& [name, set] : setters) {
        // The names are compared as text: renaming an entry above without changing this line would
        // make the ES run expect calls that are never made.
        if (es && (std::string(name) == "polygon mode" || std::string(name) == "restart index")) continue;
        set();
        // Read after the first run, which may or may not call GL depending on what the cache knew.
        // The second run must add nothing, so the same count serves the check after Forget().
        const uint64_t before = Gl().counters.glCalls;
        set();
        EXPECT_EQ(Gl().counters.glCalls, before) << name << ": known, so no GL call";
        cache.Forget();
        set();
        EXPECT_GT(Gl().counters.glCalls, before) << name << ": forgotten, so GL is called again";
    }
    // The device's own state goes back to what it draws with.
    d3d10gl::ForgetGlState(device);
}

}  // namespace
}  // namespace d3d10test
