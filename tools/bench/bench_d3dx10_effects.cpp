// Effect and texture creation as the show does it at start-up: 107 instances
// of Effects.fx (cold, then with the compiled program cached) and eight
// textures; the compile of files with many passes (it should grow linearly
// in their entry points) and the fx parser on a long file. Run from build/bin
// with SDL_VIDEODRIVER=offscreen on a headless machine. The textures are the
// show's when they are in the working directory, otherwise generated JPEGs of
// a similar size.
#include <benchmark/benchmark.h>

#include <turbojpeg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "d3d10/d3d10effect.h"
#include "d3d10/show_device.h"
#include "d3dx10/d3dx10.h"
#include "d3dx10/fx_parser.h"
#include "d3dx10/isolated_compile.h"
#include "files/scratch_folder.h"
#include "win32/windows.h"

namespace {

constexpr int kInstances = 107;
// The position of a name is the index handed to GeneratedJpeg, where it picks the size, the noise
// seed and the file name. Moving c1.jpg away from position 1 would give the one 1024-pixel picture
// to another name.
const char* kTextures[] = {"chinito.jpg", "c1.jpg", "w8.jpg", "f1.jpg", "f2.jpg", "f3.jpg", "f4.jpg", "sirius-5.jpg"};

ID3D10Device* Device() {
    static ID3D10Device* device = [] {
        IDXGISwapChain* swapChain = nullptr;
        ID3D10Device* created = nullptr;
        ID3D10RenderTargetView* target = nullptr;
        if (FAILED(d3d10gl::CreateShowDevice(d3d10gl::ShowPopupWindow(L"benchwindow", L"bench"), &swapChain, &created,
                                             &target)))
            return static_cast<ID3D10Device*>(nullptr);
        return created;
    }();
    return device;
}

// The HRESULT is dropped and callers judge by the pointer, which starts as null. The file name is
// relative, so the working directory decides whether Effects.fx is found. The caller owns the
// returned reference.
ID3D10Effect* CreateEffect(ID3D10Device* device) {
    ID3D10Effect* effect = nullptr;
    D3DX10CreateEffectFromFileW(L"Effects.fx", nullptr, nullptr, "fx_4_0", D3D10_SHADER_ENABLE_STRICTNESS, 0, device,
                                nullptr, nullptr, &effect, nullptr, nullptr);
    return effect;
}

// Null entries are allowed because CreateEffect's result is stored unchecked. clear() keeps the
// vector's capacity, so later rounds do not pay for its growth again.
void ReleaseAll(std::vector<ID3D10Effect*>* effects) {
    for (ID3D10Effect* e : *effects)
        if (e) e->Release();
    effects->clear();
}

// 107 instances from nothing compiled: one compile and link, 106 cache hits.
void BM_Create107EffectsCold(benchmark::State& state) {
    ID3D10Device* device = Device();
    if (!device) return state.SkipWithError("no device");
    std::vector<ID3D10Effect*> effects;
    for (auto _ : state) {
        for (int i = 0; i < kInstances; ++i) effects.push_back(CreateEffect(device));
        state.PauseTiming();
        // This has to come before ReleaseAll, which empties the vector and would leave no first
        // element to look at.
        if (!effects[0]) return state.SkipWithError("Effects.fx did not compile (run from build/bin)");
        ReleaseAll(&effects);  // empties the cache
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Create107EffectsCold)->Unit(benchmark::kMillisecond);

// The same with the program already compiled: every creation is a cache hit.
void BM_Create107EffectsCached(benchmark::State& state) {
    ID3D10Device* device = Device();
    if (!device) return state.SkipWithError("no device");
    // Held for the whole run, this reference keeps the compiled program in the cache while
    // ReleaseAll drops the others after each round. It is made before the loop, so its compile is
    // not timed.
    ID3D10Effect* keeper = CreateEffect(device);
    if (!keeper) return state.SkipWithError("Effects.fx did not compile (run from build/bin)");
    std::vector<ID3D10Effect*> effects;
    for (auto _ : state) {
        for (int i = 0; i < kInstances; ++i) effects.push_back(CreateEffect(device));
        state.PauseTiming();
        ReleaseAll(&effects);
        state.ResumeTiming();
    }
    keeper->Release();
}
BENCHMARK(BM_Create107EffectsCached)->Unit(benchmark::kMillisecond);

// `passes` passes, each with a vertex and a pixel shader of its own.
std::string ManyPassEffect(int passes) {
    std::string text = "matrix WVP;\nTexture2D DiffuseMap;\nSamplerState Linear;\n";
    for (int i = 0; i < passes; ++i) {
        const std::string n = std::to_string(i);
        // The pass number goes into the body as well as the name, so no two shaders have the same
        // text: VS3 multiplies float4(p, 3.0) by WVP.
        text += "float4 VS" + n + "(float3 p : POSITION) : SV_Position { return mul(float4(p, " + n + ".0), WVP); }\n";
        text += "float4 PS" + n + "(float4 q : SV_Position) : SV_Target { return DiffuseMap.Sample(Linear, q.xy) * " +
                n + ".0; }\n";
    }
    text += "technique10 Tech\n{\n";
    for (int i = 0; i < passes; ++i) {
        const std::string n = std::to_string(i);
        text += "    pass P" + n + " { SetVertexShader(CompileShader(vs_4_0, VS" + n +
                "())); SetPixelShader(CompileShader(ps_4_0, PS" + n + "())); }\n";
    }
    return text + "}\n";
}

// The whole compile as effect creation runs it (in its child process), no GL.
void BM_CompileManyPasses(benchmark::State& state) {
    // The argument doubles from 32 to 512. Each pass brings two entry points, so the compiler sees
    // 64 to 1024 of them. The text is built once, outside the timing.
    const std::string text = ManyPassEffect(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Both are made anew in each iteration, so no result or message carries over from the
        // compile before.
        d3dx10::EffectSource source;
        std::vector<d3dx10::FxMessage> errors;
        if (!d3dx10::CompileEffectSourceIsolated(text, D3D10_SHADER_ENABLE_STRICTNESS, &source, &errors))
            return state.SkipWithError(errors.empty() ? "compile failed" : errors[0].text.c_str());
    }
    // N is the number of passes, half the number of entry points; the constant factor does not
    // change whether the fit is linear.
    state.SetComplexityN(state.range(0));
}
// Real time: the work is in the child, not on this process's clock.
BENCHMARK(BM_CompileManyPasses)
    ->RangeMultiplier(2)
    ->Range(32, 512)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

// 16 MiB of "{}": 8 Mi tokens through the fx parser.
void BM_ParseLongFile(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < (8 << 20); ++i) text += "{}";
    // Handing the flag to DoNotOptimize keeps the compiler from dropping the parse as unused work.
    for (auto _ : state) benchmark::DoNotOptimize(d3dx10::ParseFx(text).ok);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLongFile)->Unit(benchmark::kMillisecond);

std::string GeneratedJpeg(const std::string& dir, int index) {
    const int side = index == 1 ? 1024 : 512;
    std::vector<uint8_t> rgb(static_cast<size_t>(side) * side * 3);
    std::mt19937 random(static_cast<unsigned>(index));
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<uint8_t>((i / 3 % side) ^ (i / 3 / side) ^ (random() & 15));
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), side, 0, side, TJPF_RGB, &jpeg, &size, TJSAMP_420, 90, 0);
    const std::string path = dir + "/generated" + std::to_string(index) + ".jpg";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
    tjFree(jpeg);
    tjDestroy(handle);
    return path;
}

std::vector<std::wstring> TextureFiles() {
    static std::vector<std::wstring> files = [] {
        std::vector<std::wstring> out;
        static const platform::ScratchFolder scratch("show-bench-textures");
        const std::string& dir = scratch.path();
        int index = 0;
        for (const char* name : kTextures) {
            const std::string path = std::filesystem::exists(name) ? std::string(name) : GeneratedJpeg(dir, index);
            out.emplace_back(path.begin(), path.end());
            ++index;
        }
        return out;
    }();
    return files;
}

void BM_LoadEightTextures(benchmark::State& state) {
    ID3D10Device* device = Device();
    if (!device) return state.SkipWithError("no device");
    // Fetched before the loop, to keep the encoding of generated pictures out of the measured
    // time.
    const std::vector<std::wstring> files = TextureFiles();
    std::vector<ID3D10ShaderResourceView*> views;
    for (auto _ : state) {
        for (const auto& file : files) {
            ID3D10ShaderResourceView* view = nullptr;
            D3DX10CreateShaderResourceViewFromFileW(device, file.c_str(), nullptr, nullptr, &view, nullptr);
            // A failed load is stored as null, so each round holds one entry per file and views[0]
            // always exists for the check below.
            views.push_back(view);
        }
        state.PauseTiming();
        if (!views[0]) return state.SkipWithError("texture did not load");
        for (auto* v : views)
            if (v) v->Release();
        views.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadEightTextures)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
