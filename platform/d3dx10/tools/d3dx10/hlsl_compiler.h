// HLSL source to SPIR-V through glslang, one entry point at a time, refused
// when it breaks one of Direct3D 10's resource limits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3dx10/fx_message.h"

namespace d3dx10 {

enum class ShaderStage { Vertex, Pixel };

struct SpirvResult {
    bool ok = false;
    std::vector<uint32_t> spirv;
    std::vector<FxMessage> messages;  // errors, in source order
};

// Compiles `entryPoint` of `source` (fx-only parts already blanked).
// Never throws.
SpirvResult CompileHlslToSpirv(const std::string& source, ShaderStage stage, const std::string& entryPoint,
                               bool rowMajorMatrices);

// Turns glslang's info log on `source` into messages; lines that carry no
// error are dropped.
std::vector<FxMessage> ParseGlslangLog(const std::string& log, const std::string& source);

}  // namespace d3dx10
