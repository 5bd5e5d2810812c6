// The part of a compiled effect that all its instances share: the compiled
// source, and on a GL device the linked programs and sampler objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "d3d10/gl_bridge.h"
#include "d3dx10/effect_source.h"

namespace d3dx10 {

struct PassProgram {
    std::string name;
    d3d10gl::ProgramBinding binding;  // program 0 on a device without GL
    std::vector<uint8_t> inputSignature;
    std::vector<uint32_t> blocks;  // binding point = block index
    struct Unit {
        uint32_t unit;
        uint32_t textureSlot;
        uint32_t glSampler;
    };
    std::vector<Unit> units;
};

struct TechniqueProgram {
    std::string name;
    std::vector<PassProgram> passes;
};

class SharedEffect {
public:
    ~SharedEffect();

    // Links every pass on `gl` (null: reflect only, for devices without GL).
    // False with `errors` set when GL rejects a program.
    static std::shared_ptr<SharedEffect> Build(d3d10gl::GlDevice* gl, EffectSource source,
                                               std::vector<FxMessage>* errors);

    const EffectSource& source() const { return source_; }
    const std::vector<TechniqueProgram>& techniques() const { return techniques_; }
    d3d10gl::GlDevice* gl() const { return gl_; }

private:
    SharedEffect() = default;
    bool Link(std::vector<FxMessage>* errors);
    uint32_t SamplerFor(const std::string& name);

    d3d10gl::GlDevice* gl_ = nullptr;
    EffectSource source_;
    std::vector<TechniqueProgram> techniques_;
    std::vector<std::pair<std::string, uint32_t>> samplers_;  // GL sampler per HLSL sampler name
};

}  // namespace d3dx10
