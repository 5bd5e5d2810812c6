// Direct3D 10's own resource limits, checked on a stage's SPIR-V before it
// goes any further: what Direct3D 10 refuses must not reach the GL driver,
// where a huge local array costs gigabytes and minutes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace d3dx10 {

// Direct3D 10 counts, per shader stage.
inline constexpr uint64_t kMaxTempRegisters = 4096;       // of four components, r# and x# each
inline constexpr uint64_t kMaxConstantsPerBuffer = 4096;  // of four components
inline constexpr uint64_t kMaxConstantBuffers = 14;
inline constexpr uint64_t kMaxSamplers = 16;
inline constexpr uint64_t kMaxShaderResources = 128;

struct SpirvLimitError {
    std::string name;  // the HLSL name of what is over the limit; empty when it is a count
    std::string text;
};

// The limits `spirv` breaks, in module order; empty when it fits.
std::vector<SpirvLimitError> CheckDirect3D10Limits(const std::vector<uint32_t>& spirv);

}  // namespace d3dx10
