// A tiny GL program with a fixed shader, for tests and benchmarks that draw
// through the device without the effect layer. Inputs POSITION (float3, clip
// space as given) and TEXCOORD (float2); output tint, times the texture on
// unit 0 when asked; honours alpha-to-coverage as effects do.
#pragma once

#include <cstdint>
#include <vector>

#include "d3d10/d3d10.h"
#include "d3d10/gl_bridge.h"

namespace d3d10gl {

struct FixedProgram {
    ProgramBinding binding;
    std::vector<uint8_t> signature;  // for CreateInputLayout
    uint32_t tintBuffer = 0;         // uniform block on binding point 0
};

// False without a GL device or when GL will not link it.
bool CreateFixedProgram(ID3D10Device* device, FixedProgram* program);
void DestroyFixedProgram(ID3D10Device* device, FixedProgram* program);

// Binds the program and its uniform block for the next draws.
void UseFixedProgram(ID3D10Device* device, const FixedProgram& program);
void SetFixedTint(ID3D10Device* device, const FixedProgram& program, const float rgba[4], bool textured);

}  // namespace d3d10gl
