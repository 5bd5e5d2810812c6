// SPIR-V of one stage to GLSL (330, or 300 es) through SPIRV-Cross, with what the effect
// layer needs to bind it: uniform blocks, texture/sampler pairs, vertex inputs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3dx10/hlsl_compiler.h"

namespace d3dx10 {

struct UniformMember {
    std::string name;     // HLSL name
    uint32_t offset = 0;  // bytes from the start of the block
    uint32_t size = 0;    // bytes
    bool isMatrix = false;
    // For matrices: HLSL element (r, c) lives at offset + r * rowStep + c * columnStep.
    uint32_t rows = 0, columns = 0;
    uint32_t rowStep = 0, columnStep = 0;
};

struct UniformBlock {
    std::string name;      // the block's name in the GLSL text
    std::string hlslName;  // "$Global" or the cbuffer's name
    uint32_t size = 0;     // bytes
    std::vector<UniformMember> members;
};

struct SamplerPair {
    std::string glslName;     // the combined sampler uniform in the GLSL text
    std::string textureName;  // HLSL names
    std::string samplerName;
};

struct VertexInput {
    std::string glslName;
    std::string semantic;  // upper case, index split off
    uint32_t semanticIndex = 0;
    uint32_t location = 0;  // the attribute location the GLSL text declares
    uint32_t components = 0;
};

struct StageGlsl {
    std::string glsl;
    std::vector<UniformBlock> blocks;
    std::vector<SamplerPair> samplers;
    std::vector<VertexInput> inputs;  // vertex stage only
};

// Name of the float uniform every pixel shader gets: above 0.5, pixels with
// alpha below 0.5 are discarded (alpha-to-coverage on a single-sample target).
inline constexpr const char* kAlphaToCoverageUniform = "_fx_alphaToCoverage";

// The GLSL a GL takes: GLSL 330 for OpenGL 3.3 core; GLSL ES 3.00 for OpenGL
// ES 3.0 and WebGL 2, whose vertex stages then take D3D's clip space (depth
// 0..1, y up on screen) to GL's themselves, since ES has no clip control.
enum class GlslTarget { Core330, Es300 };

// The GLSL of the build's GL (glsl_target_core.cpp or glsl_target_es.cpp).
GlslTarget LayerGlslTarget();

// False with `error` set when SPIRV-Cross cannot express the module in that GLSL.
bool TranslateSpirvToGlsl(const std::vector<uint32_t>& spirv, ShaderStage stage, StageGlsl* out, std::string* error,
                          GlslTarget target = LayerGlslTarget());

// Splits "TEXCOORD1" into "TEXCOORD" and 1; upper-cases the name.
void SplitSemantic(const std::string& semantic, std::string* name, uint32_t* index);

}  // namespace d3dx10
