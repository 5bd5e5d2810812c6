// What one particle costs the device in the emitters' drawing pattern: blend
// state with factor, rasterizer state A, 4 vertices, state B, 4 vertices,
// default blend state, for 1000 particles per frame on Mesa's llvmpipe.
// BM_RawGlPattern makes the same GL calls by hand: the difference is what the
// layer itself adds. On llvmpipe both are dominated by Mesa's cost of a state
// change (tens of microseconds each), which one glFrontFace per draw incurs.
// BM_EmitterParticles/1 draws with the device's draw merging on, /0 with it
// off, in the same run (SHOW_DRAW_MERGING only sets the default).
// Run headless: SDL_VIDEODRIVER=offscreen show-bench-d3d10-particles
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdio>
#include <vector>

#include "d3d10/d3d10.h"
#include "d3d10/show_device.h"
#include "d3d10/tools.h"

namespace {

constexpr int kParticles = 1000;

struct Scene {
    ID3D10Device* device = nullptr;
    IDXGISwapChain* swapChain = nullptr;
    ID3D10RenderTargetView* target = nullptr;
    ID3D10InputLayout* layout = nullptr;
    ID3D10Buffer* vertices = nullptr;
    ID3D10BlendState* blend = nullptr;
    ID3D10RasterizerState* frontCcw = nullptr;
    ID3D10RasterizerState* frontCw = nullptr;
    d3d10gl::FixedProgram program;

    bool Make() {
        if (FAILED(
                d3d10gl::CreateShowDevice(d3d10gl::ShowPopupWindow(L"bench", L"bench"), &swapChain, &device, &target)))
            return false;
        device->OMSetRenderTargets(1, &target, nullptr);
        D3D10_VIEWPORT viewport{0, 0, 800, 600, 0.0f, 1.0f};
        device->RSSetViewports(1, &viewport);
        if (!d3d10gl::CreateFixedProgram(device, &program)) return false;
        d3d10gl::UseFixedProgram(device, program);
        const D3D10_INPUT_ELEMENT_DESC elements[] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
            {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D10_INPUT_PER_VERTEX_DATA, 0},
        };
        device->CreateInputLayout(elements, 2, program.signature.data(), program.signature.size(), &layout);
        // A few pixels wide, so that the rasteriser's share stays small.
        const float quad[20] = {-0.01f, 0.01f,  0.5f, 0, 0, 0.01f, 0.01f,  0.5f, 1, 0,
                                -0.01f, -0.01f, 0.5f, 0, 1, 0.01f, -0.01f, 0.5f, 1, 1};
        D3D10_BUFFER_DESC bufferDesc{sizeof quad, D3D10_USAGE_IMMUTABLE, D3D10_BIND_VERTEX_BUFFER, 0, 0};
        D3D10_SUBRESOURCE_DATA data{quad, 0, 0};
        device->CreateBuffer(&bufferDesc, &data, &vertices);
        UINT stride = 20, offset = 0;
        device->IASetInputLayout(layout);
        device->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
        device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        D3D10_BLEND_DESC blendDesc{};
        blendDesc.BlendEnable[0] = TRUE;
        blendDesc.SrcBlend = D3D10_BLEND_SRC_ALPHA;
        blendDesc.DestBlend = D3D10_BLEND_BLEND_FACTOR;
        blendDesc.BlendOp = blendDesc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
        blendDesc.SrcBlendAlpha = D3D10_BLEND_ONE;
        blendDesc.DestBlendAlpha = D3D10_BLEND_ZERO;
        for (UINT8& mask : blendDesc.RenderTargetWriteMask) mask = D3D10_COLOR_WRITE_ENABLE_ALL;
        device->CreateBlendState(&blendDesc, &blend);
        D3D10_RASTERIZER_DESC raster{D3D10_FILL_SOLID, D3D10_CULL_BACK, TRUE, 0, 0, 0, FALSE, FALSE, FALSE, FALSE};
        device->CreateRasterizerState(&raster, &frontCcw);
        raster.FrontCounterClockwise = FALSE;
        device->CreateRasterizerState(&raster, &frontCw);
        return layout != nullptr && vertices != nullptr && blend != nullptr && frontCcw != nullptr &&
               frontCw != nullptr;
    }
};

Scene& TheScene(bool* made) {
    static Scene scene;
    static bool ok = scene.Make();
    *made = ok;
    return scene;
}

// The shared scene, or null after marking the benchmark skipped.
Scene* SceneOrSkip(benchmark::State& state) {
    bool made = false;
    Scene& scene = TheScene(&made);
    if (made) return &scene;
    state.SkipWithError("no GL device");
    return nullptr;
}

void ReportPerParticle(benchmark::State& state, uint64_t glCalls) {
    const double particles = static_cast<double>(state.iterations()) * kParticles;
    state.counters["per_particle"] =
        benchmark::Counter(particles, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["gl_calls_per_particle"] = static_cast<double>(glCalls) / particles;
}

void BM_EmitterParticles(benchmark::State& state) {
    Scene* found = SceneOrSkip(state);
    if (!found) return;
    Scene& scene = *found;
    ID3D10Device* device = scene.device;
    d3d10gl::GlDevice* gl = d3d10gl::AsGlDevice(device);
    const bool merging = gl->DrawMerging();
    gl->SetDrawMerging(state.range(0) != 0);
    const float factor[4] = {0.75f, 0.75f, 0.75f, 1.0f};
    uint64_t glCalls = 0;
    for (auto _ : state) {
        gl->ResetCounters();
        for (int particle = 0; particle < kParticles; ++particle) {
            device->OMSetBlendState(scene.blend, factor, D3D10_DEFAULT_SAMPLE_MASK);
            device->RSSetState(scene.frontCcw);
            device->Draw(4, 0);
            device->RSSetState(scene.frontCw);
            device->Draw(4, 0);
            device->OMSetBlendState(nullptr, nullptr, D3D10_DEFAULT_SAMPLE_MASK);
        }
        glCalls += gl->Counters().glCalls;
        // Let the rasteriser catch up outside the timed part, frame by frame.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    gl->SetDrawMerging(merging);
    ReportPerParticle(state, glCalls);
}
BENCHMARK(BM_EmitterParticles)->ArgName("merging")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_RawGlPattern(benchmark::State& state) {
    Scene* found = SceneOrSkip(state);
    if (!found) return;
    Scene& scene = *found;
    // One draw through the device leaves GL holding the blend state, program
    // and vertex array; from there only the winding changes.
    const float factor[4] = {0.75f, 0.75f, 0.75f, 1.0f};
    scene.device->OMSetBlendState(scene.blend, factor, D3D10_DEFAULT_SAMPLE_MASK);
    scene.device->RSSetState(scene.frontCw);
    scene.device->Draw(4, 0);
    d3d10gl::AsGlDevice(scene.device)->FlushDraws();
    for (auto _ : state) {
        for (int particle = 0; particle < kParticles; ++particle) {
            glFrontFace(GL_CCW);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            glFrontFace(GL_CW);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    d3d10gl::ForgetGlState(scene.device);
    ReportPerParticle(state, static_cast<uint64_t>(state.iterations()) * kParticles * 4);
}
BENCHMARK(BM_RawGlPattern)->Unit(benchmark::kMicrosecond);

// The pattern's binding calls alone: what the layer spends recording them.
void BM_BindingsOnly(benchmark::State& state) {
    Scene* found = SceneOrSkip(state);
    if (!found) return;
    Scene& scene = *found;
    ID3D10Device* device = scene.device;
    const float factor[4] = {0.75f, 0.75f, 0.75f, 1.0f};
    for (auto _ : state) {
        for (int particle = 0; particle < kParticles; ++particle) {
            device->OMSetBlendState(scene.blend, factor, D3D10_DEFAULT_SAMPLE_MASK);
            device->RSSetState(scene.frontCcw);
            device->RSSetState(scene.frontCw);
            device->OMSetBlendState(nullptr, nullptr, D3D10_DEFAULT_SAMPLE_MASK);
        }
        benchmark::ClobberMemory();
    }
    ReportPerParticle(state, 0);
}
BENCHMARK(BM_BindingsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
