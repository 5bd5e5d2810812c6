/*
 * Turns a compiled effect's source into GL programs, samplers and input signatures that instances
 * can share. Build stores the source and runs Link, which walks techniques and passes, gives each
 * sampler pair a texture unit, creates the program and records what Effect::ApplyPass later binds.
 * Block and texture numbers are positions in the source's lists, the same numbering each instance
 * uses for its values. With a null GL device the tables are still filled, but no GL object is
 * made. The destructor unbinds and deletes whatever was created, also after a failed Link.
 */
#include "d3dx10/effect_program.h"

#include <algorithm>

namespace d3dx10 {
namespace {

d3d10gl::SamplerAddress AddressMode(TextureAddress address) {
    switch (address) {
        case TextureAddress::Wrap:
            return d3d10gl::SamplerAddress::Wrap;
        case TextureAddress::Mirror:
            return d3d10gl::SamplerAddress::Mirror;
        case TextureAddress::Clamp:
            return d3d10gl::SamplerAddress::Clamp;
        case TextureAddress::Border:
            return d3d10gl::SamplerAddress::Border;
        case TextureAddress::MirrorOnce:
            return d3d10gl::SamplerAddress::MirrorOnce;
    }
    // Reached only by a value outside the enumerators, which then wraps.
    return d3d10gl::SamplerAddress::Wrap;
}

// Matching is exact and case-sensitive. An empty or unknown name ends as Never, just as "NEVER"
// itself does.
d3d10gl::SamplerCompare CompareFunc(const std::string& name) {
    using d3d10gl::SamplerCompare;
    if (name == "LESS") return SamplerCompare::Less;
    if (name == "EQUAL") return SamplerCompare::Equal;
    if (name == "LESS_EQUAL") return SamplerCompare::LessEqual;
    if (name == "GREATER") return SamplerCompare::Greater;
    if (name == "NOT_EQUAL") return SamplerCompare::NotEqual;
    if (name == "GREATER_EQUAL") return SamplerCompare::GreaterEqual;
    if (name == "ALWAYS") return SamplerCompare::Always;
    return SamplerCompare::Never;
}

d3d10gl::SamplerDesc SamplerDescOf(const FxSamplerState& s) {
    d3d10gl::SamplerDesc desc;
    desc.minLinear = s.minLinear;
    desc.magLinear = s.magLinear;
    desc.mipLinear = s.mipLinear;
    desc.anisotropic = s.anisotropic;
    desc.maxAnisotropy = s.maxAnisotropy;
    desc.comparison = s.comparison;
    desc.compare = CompareFunc(s.comparisonFunc);
    desc.address[0] = AddressMode(s.addressU);
    desc.address[1] = AddressMode(s.addressV);
    desc.address[2] = AddressMode(s.addressW);
    desc.mipLodBias = s.mipLodBias;
    desc.minLod = s.minLod;
    desc.maxLod = s.maxLod;
    std::copy(s.borderColor, s.borderColor + 4, desc.borderColor);
    return desc;
}

// Sampler pairs of both stages, each once, in unit order.
std::vector<SamplerPair> PassSamplers(const EffectPassSource& pass) {
    // The position in this list becomes the texture unit. If the vertex stage uses a and the pixel
    // stage uses a and b, the result is a, b: unit 0 serves both stages and unit 1 is b.
    std::vector<SamplerPair> pairs;
    for (const StageGlsl* stage : {&pass.vertex, &pass.pixel})
        for (const auto& pair : stage->samplers)
            if (std::none_of(pairs.begin(), pairs.end(),
                             [&](const SamplerPair& p) { return p.glslName == pair.glslName; }))
                pairs.push_back(pair);
    return pairs;
}

}  // namespace

std::shared_ptr<SharedEffect> SharedEffect::Build(d3d10gl::GlDevice* gl, EffectSource source,
                                                  std::vector<FxMessage>* errors) {
    std::shared_ptr<SharedEffect> effect(new SharedEffect());
    effect->gl_ = gl;
    effect->source_ = std::move(source);
    // Link creates GL objects, so the context must be current first.
    if (gl) gl->MakeCurrent();
    // On failure the last shared_ptr goes out of scope here, and the destructor frees the programs
    // and samplers made so far.
    if (!effect->Link(errors)) return nullptr;
    return effect;
}

// Makes one GL sampler per name and reuses it across passes, so the destructor deletes it once.
// Returns 0 when there is no GL device.
uint32_t SharedEffect::SamplerFor(const std::string& name) {
    if (!gl_) return 0;
    for (const auto& [known, sampler] : samplers_)
        if (known == name) return sampler;
    FxSamplerState state;  // Direct3D's default for a sampler declared without a block
    // An undeclared name keeps the default state. If a name were listed twice, the later entry
    // would win, as the loop does not stop.
    for (const auto& s : source_.samplers)
        if (s.name == name) state = s;
    const uint32_t sampler = gl_->CreateSampler(SamplerDescOf(state));
    samplers_.emplace_back(name, sampler);
    return sampler;
}

bool SharedEffect::Link(std::vector<FxMessage>* errors) {
    for (const auto& technique : source_.techniques) {
        TechniqueProgram t;
        t.name = technique.name;
        for (const auto& pass : technique.passes) {
            PassProgram p;
            p.name = pass.name;
            p.blocks = pass.blocks;
            const std::vector<SamplerPair> pairs = PassSamplers(pass);
            for (uint32_t unit = 0; unit < pairs.size(); ++unit) {
                // The distance from begin is the slot in each instance's texture list: the third
                // texture in the source gives slot 2.
                const auto slot = std::find(source_.textures.begin(), source_.textures.end(), pairs[unit].textureName);
                p.units.push_back({unit, static_cast<uint32_t>(slot - source_.textures.begin()),
                                   SamplerFor(pairs[unit].samplerName)});
            }
            // These start with the locations from the source. They are corrected after linking and
            // encoded only then.
            std::vector<d3d10gl::InputSignatureElement> inputs;
            for (const auto& input : pass.vertex.inputs)
                inputs.push_back({input.semantic, input.semanticIndex, input.location, input.components});

            if (gl_) {
                d3d10gl::ProgramRequest request;
                // The request borrows these strings. They belong to source_, which stays unchanged
                // during the call.
                request.vertexGlsl = pass.vertex.glsl.c_str();
                request.pixelGlsl = pass.pixel.glsl.c_str();
                for (const StageGlsl* stage : {&pass.vertex, &pass.pixel})
                    for (const auto& block : stage->blocks) {
                        // Looks the block up by its HLSL name, so both stages reach the same
                        // binding point whatever their GLSL names are. The second block in the
                        // source gets binding 1, which is also the index ApplyPass passes to
                        // SetUniformBuffer.
                        const auto at =
                            std::find_if(source_.blocks.begin(), source_.blocks.end(),
                                         [&](const EffectBlockInfo& b) { return b.hlslName == block.hlslName; });
                        request.blocks.emplace_back(block.name, static_cast<uint32_t>(at - source_.blocks.begin()));
                    }
                // Must number the units exactly as p.units does above, or a sampler would read
                // another one's texture.
                for (uint32_t unit = 0; unit < pairs.size(); ++unit)
                    request.samplers.emplace_back(pairs[unit].glslName, unit);
                // Same order as inputs, because the locations that come back are matched by index.
                for (const auto& input : pass.vertex.inputs) request.attributes.push_back(input.glslName);
                request.alphaToCoverageUniform = kAlphaToCoverageUniform;
                d3d10gl::ProgramBuild build;
                if (!gl_->CreateProgram(request, &p.binding, &build)) {
                    for (const std::string& log : build.compileErrors)
                        errors->push_back({0, 0, "GLSL compile failed in pass '" + pass.name + "': " + log});
                    // The link error is reported only if both stages compiled, so it doesn't pile
                    // onto compile errors.
                    if (build.compileErrors.empty())
                        errors->push_back({0, 0, "GLSL link failed in pass '" + pass.name + "': " + build.linkError});
                    // Stores the unfinished technique so that the destructor finds the programs of
                    // its earlier passes and deletes them.
                    techniques_.push_back(std::move(t));
                    return false;
                }
                // Takes the location the linker really assigned. Given {1, -1}, the first input
                // moves to location 1, and the second keeps the one from the source because
                // negative values are skipped.
                for (size_t i = 0; i < inputs.size() && i < build.attributeLocations.size(); ++i)
                    if (build.attributeLocations[i] >= 0)
                        inputs[i].location = static_cast<uint32_t>(build.attributeLocations[i]);
            }
            p.inputSignature = d3d10gl::EncodeInputSignature(inputs);
            t.passes.push_back(std::move(p));
        }
        techniques_.push_back(std::move(t));
    }
    return true;
}

SharedEffect::~SharedEffect() {
    if (!gl_) return;
    gl_->MakeCurrent();
    // As for buffers: no binding may keep our names.
    gl_->SetProgram(nullptr);
    // Units are unbound here, so the samplers are no longer in use through them when the last loop
    // deletes them. The samplers are kept for that loop because several passes can share one.
    for (const auto& t : techniques_)
        for (const auto& p : t.passes) {
            for (const auto& unit : p.units) gl_->SetTexture(unit.unit, nullptr, 0);
            gl_->DeleteProgram(p.binding.program);
        }
    for (const auto& [name, sampler] : samplers_) gl_->DeleteSampler(sampler);
}

}  // namespace d3dx10
