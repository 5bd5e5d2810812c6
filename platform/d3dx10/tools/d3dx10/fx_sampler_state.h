// Sampler states read from fx SamplerState blocks.
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

namespace d3dx10 {

enum class TextureAddress { Wrap, Mirror, Clamp, Border, MirrorOnce };

// Starts as Direct3D 10's default sampler: MIN_MAG_MIP_LINEAR, clamped.
struct FxSamplerState {
    std::string name;
    bool minLinear = true;
    bool magLinear = true;
    bool mipLinear = true;
    bool anisotropic = false;
    bool comparison = false;
    std::string comparisonFunc = "NEVER";
    TextureAddress addressU = TextureAddress::Clamp;
    TextureAddress addressV = TextureAddress::Clamp;
    TextureAddress addressW = TextureAddress::Clamp;
    float mipLodBias = 0.0f;
    uint32_t maxAnisotropy = 16;
    float borderColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float minLod = -FLT_MAX;
    float maxLod = FLT_MAX;
};

// Sets one `key = value;` of a sampler block. `value` is the value's tokens;
// false with `error` set on an unknown key or a value it cannot take.
bool SetSamplerField(FxSamplerState* state, const std::string& key, const std::vector<std::string>& value,
                     std::string* error);

}  // namespace d3dx10
