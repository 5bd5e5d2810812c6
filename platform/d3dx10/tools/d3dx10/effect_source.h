// An .fx file compiled as far as it goes without a device: every pass's two
// stages in the GLSL of one GL, and the effect's variables laid out in uniform blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3dx10/fx_message.h"
#include "d3dx10/fx_sampler_state.h"
#include "d3dx10/spirv_to_glsl.h"

namespace d3dx10 {

struct EffectVariableInfo {
    enum Kind { Numeric, Matrix, Texture } kind = Numeric;
    std::string name;
    uint32_t block = 0;        // Numeric, Matrix: index into EffectSource::blocks
    UniformMember member;      // Numeric, Matrix
    uint32_t textureSlot = 0;  // Texture: index into EffectSource::textures
};

struct EffectBlockInfo {
    std::string hlslName;
    uint32_t size = 0;
};

struct EffectPassSource {
    std::string name;
    StageGlsl vertex;
    StageGlsl pixel;
    std::vector<uint32_t> blocks;  // blocks either stage reads
};

struct EffectTechniqueSource {
    std::string name;
    std::vector<EffectPassSource> passes;
};

struct EffectSource {
    std::vector<EffectTechniqueSource> techniques;
    std::vector<EffectBlockInfo> blocks;
    std::vector<EffectVariableInfo> variables;
    std::vector<std::string> textures;
    std::vector<FxSamplerState> samplers;
};

// Compiles a whole .fx text. False with `errors` set (places in the original
// text) when the parser, glslang or SPIRV-Cross rejects it. Never throws.
bool CompileEffectSource(const std::string& text, unsigned hlslFlags, EffectSource* out, std::vector<FxMessage>* errors,
                         GlslTarget target = LayerGlslTarget());

}  // namespace d3dx10
