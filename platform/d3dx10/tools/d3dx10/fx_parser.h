// Reads the fx-only parts of an .fx file (techniques, passes, state objects)
// and hands back the rest as HLSL for glslang, with those parts blanked so
// that every line and column stays where it was.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "d3dx10/fx_message.h"
#include "d3dx10/fx_sampler_state.h"

namespace d3dx10 {

struct FxShaderBinding {
    std::string profile;     // "vs_4_0", "ps_4_0"; empty for none
    std::string entryPoint;  // HLSL function name
    int line = 0, column = 0;
};

struct FxPass {
    std::string name;
    FxShaderBinding vertexShader;
    FxShaderBinding pixelShader;
    int line = 0, column = 0;
};

struct FxTechnique {
    std::string name;
    std::vector<FxPass> passes;
    int line = 0, column = 0;
};

// BlendState, DepthStencilState and RasterizerState blocks: read and kept,
// never bound (no pass can set them).
struct FxStateBlock {
    std::string type;
    std::string name;
    std::vector<std::pair<std::string, std::string>> fields;
};

struct FxParseResult {
    bool ok = false;
    std::string shaderSource;  // same length and line breaks as the input
    std::vector<FxTechnique> techniques;
    std::vector<FxSamplerState> samplers;  // declared SamplerStates, with or without a block
    std::vector<FxStateBlock> stateBlocks;
    std::vector<FxMessage> errors;  // the first error only
};

FxParseResult ParseFx(const std::string& source);

}  // namespace d3dx10
