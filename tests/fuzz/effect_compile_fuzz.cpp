// The whole effect compile (fx parser, glslang, SPIRV-Cross, reflection) on
// arbitrary text, through the child process the show uses: it ends, and a
// failed compile always says why and where. glslang's coverage stays in the
// child, so this target proves the isolation more than it steers glslang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d3dx10/isolated_compile.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char ch : text) lines += ch == '\n';
    d3dx10::EffectSource effect;
    std::vector<d3dx10::FxMessage> errors;
    if (!d3dx10::CompileEffectSourceIsolated(text, 0, &effect, &errors)) {
        FUZZ_CHECK(!errors.empty());
        for (const d3dx10::FxMessage& m : errors) {
            FUZZ_CHECK(!m.text.empty());
            FUZZ_CHECK(m.line >= 0 && m.line <= lines);
        }
        return 0;
    }
    for (const d3dx10::EffectTechniqueSource& t : effect.techniques)
        for (const d3dx10::EffectPassSource& p : t.passes) {
            FUZZ_CHECK(!p.vertex.glsl.empty() || !p.pixel.glsl.empty());
            for (uint32_t b : p.blocks) FUZZ_CHECK(b < effect.blocks.size());
        }
    for (const d3dx10::EffectVariableInfo& v : effect.variables) {
        if (v.kind == d3dx10::EffectVariableInfo::Texture)
            FUZZ_CHECK(v.textureSlot < effect.textures.size());
        else
            FUZZ_CHECK(v.block < effect.blocks.size());
    }
    return 0;
}
