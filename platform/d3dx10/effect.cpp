/*
 * Connects the Direct3D 10 effect interfaces to linked GL programs. An Effect shares its compiled
 * programs with other instances but owns its variable values and uniform buffers. Variables are
 * created over those values, and passes hold a pointer back to the Effect. Applying a pass goes
 * through Effect::ApplyPass, which binds the program, uploads changed blocks, then binds buffers
 * and textures. Techniques and passes point into the shared effect, so it must outlive them, and
 * the device must outlive both.
 */
#include "d3dx10/effect.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace d3dx10 {

HRESULT EffectPass::GetDesc(D3D10_PASS_DESC* desc) {
    if (!desc) return E_INVALIDARG;
    *desc = D3D10_PASS_DESC{};
    // The name and the signature are borrowed from the program, not copied. They stay valid only
    // while the shared effect lives.
    desc->Name = program_->name.c_str();
    // The device only reads the signature.
    desc->pIAInputSignature = const_cast<BYTE*>(program_->inputSignature.data());
    desc->IAInputSignatureSize = program_->inputSignature.size();
    desc->SampleMask = D3D10_DEFAULT_SAMPLE_MASK;
    return S_OK;
}

// The flags argument is ignored. The result is S_OK even without a GL device, where ApplyPass does
// nothing.
HRESULT EffectPass::Apply(UINT) {
    effect_->ApplyPass(*program_);
    return S_OK;
}

EffectTechnique::EffectTechnique(Effect* effect, const TechniqueProgram* program) : effect_(effect), program_(program) {
    // Each pass keeps the address of an element of program->passes, so that vector must not grow
    // or move afterwards. This holds because SharedEffect::Build returns only once linking is
    // done.
    for (const auto& pass : program->passes) passes_.push_back(std::make_unique<EffectPass>(effect, &pass));
}

HRESULT EffectTechnique::GetDesc(D3D10_TECHNIQUE_DESC* desc) {
    if (!desc) return E_INVALIDARG;
    *desc = D3D10_TECHNIQUE_DESC{};
    desc->Name = program_->name.c_str();
    desc->Passes = static_cast<UINT>(passes_.size());
    return S_OK;
}

ID3D10EffectPass* EffectTechnique::GetPassByIndex(UINT index) {
    // With two passes, indices 0 and 1 are valid. Index 2 warns and yields the invalid pass.
    if (index < passes_.size()) return passes_[index].get();
    effect_->WarnMissing("pass " + std::to_string(index) + " in technique \"" + program_->name + "\"");
    return InvalidPass();
}

ID3D10EffectPass* EffectTechnique::GetPassByName(LPCSTR name) {
    if (!name) return InvalidPass();
    // passes_ was filled in the order of program_->passes, so one index serves both.
    for (size_t i = 0; i < passes_.size(); ++i)
        if (program_->passes[i].name == name) return passes_[i].get();
    effect_->WarnMissing("pass \"" + std::string(name) + "\" in technique \"" + program_->name + "\"");
    return InvalidPass();
}

Effect::Effect(ID3D10Device* device, std::shared_ptr<SharedEffect> shared, std::string fileName)
    : device_(device), shared_(std::move(shared)), fileName_(std::move(fileName)) {
    device_->AddRef();
    const EffectSource& source = shared_->source();
    // Rounds each block up to a multiple of 16 bytes: a size of 20 gives 35 & ~15 = 32, while 16
    // stays 16. The zero fill defines values that nobody sets.
    for (const auto& block : source.blocks) values_.blocks.emplace_back((block.size + 15u) & ~15u, uint8_t{0});
    // Starting dirty makes the first ApplyPass that uses a block upload it, even if no variable
    // was ever set.
    values_.dirty.assign(source.blocks.size(), true);
    values_.textures.assign(source.textures.size(), nullptr);
    // Without a GL device no buffers exist, and ApplyPass returns before it would index them.
    if (d3d10gl::GlDevice* gl = shared_->gl()) {
        gl->MakeCurrent();
        glBuffers_.resize(source.blocks.size());
        gl->CreateUniformBuffers(static_cast<uint32_t>(glBuffers_.size()), glBuffers_.data());
    }
    for (const auto& technique : shared_->techniques())
        techniques_.push_back(std::make_unique<EffectTechnique>(this, &technique));
    // Each kind adds exactly one entry to variables_, which keeps it parallel to source.variables
    // as GetVariableByName needs. The typed vectors own the objects through unique_ptr, so the raw
    // pointers stay valid when those vectors grow.
    for (const auto& v : source.variables) {
        switch (v.kind) {
            case EffectVariableInfo::Matrix:
                matrices_.push_back(std::make_unique<MatrixVariable>(&values_, v));
                variables_.push_back(matrices_.back().get());
                break;
            case EffectVariableInfo::Texture:
                resources_.push_back(std::make_unique<ShaderResourceVariable>(&values_, v));
                variables_.push_back(resources_.back().get());
                break;
            case EffectVariableInfo::Numeric:
                numerics_.push_back(std::make_unique<NumericVariable>(v.name));
                variables_.push_back(numerics_.back().get());
                break;
        }
    }
}

Effect::~Effect() {
    for (ID3D10ShaderResourceView* view : values_.textures)
        if (view) view->Release();
    if (d3d10gl::GlDevice* gl = shared_->gl(); gl && !glBuffers_.empty()) {
        gl->MakeCurrent();
        // The device unbinds them: no binding may keep a name GL can hand out again.
        gl->DeleteUniformBuffers(static_cast<uint32_t>(glBuffers_.size()), glBuffers_.data());
    }
    // Techniques go first because they point into the programs that the next line may free.
    techniques_.clear();
    shared_.reset();  // its GL objects go while the device still lives
    device_->Release();
}

// The caller receives its own reference and must release it.
HRESULT Effect::GetDevice(ID3D10Device** device) {
    if (!device) return E_INVALIDARG;
    device_->AddRef();
    *device = device_;
    return S_OK;
}

HRESULT Effect::GetDesc(D3D10_EFFECT_DESC* desc) {
    if (!desc) return E_INVALIDARG;
    *desc = D3D10_EFFECT_DESC{};
    desc->ConstantBuffers = static_cast<UINT>(shared_->source().blocks.size());
    desc->GlobalVariables = static_cast<UINT>(variables_.size());
    desc->Techniques = static_cast<UINT>(techniques_.size());
    return S_OK;
}

ID3D10EffectTechnique* Effect::GetTechniqueByName(LPCSTR name) {
    if (!name) return InvalidTechnique();
    const auto& programs = shared_->techniques();
    // techniques_ mirrors the shared list in order, so the index of the matching name selects this
    // instance's own wrapper.
    for (size_t i = 0; i < programs.size(); ++i)
        if (programs[i].name == name) return techniques_[i].get();
    WarnMissing("technique \"" + std::string(name) + "\"");
    return InvalidTechnique();
}

ID3D10EffectTechnique* Effect::GetTechniqueByIndex(UINT index) {
    // An index out of range gives no warning here, unlike an unknown name.
    return index < techniques_.size() ? techniques_[index].get() : InvalidTechnique();
}

ID3D10EffectVariable* Effect::GetVariableByIndex(UINT index) {
    return index < variables_.size() ? variables_[index] : InvalidVariable();
}

ID3D10EffectVariable* Effect::GetVariableByName(LPCSTR name) {
    if (!name) return InvalidVariable();
    const auto& infos = shared_->source().variables;
    for (size_t i = 0; i < infos.size(); ++i)
        if (infos[i].name == name) return variables_[i];
    WarnMissing("variable \"" + std::string(name) + "\"");
    return InvalidVariable();
}

void Effect::WarnMissing(const std::string& what) const {
    static std::mutex mutex;
    static std::set<std::string> warned;
    // The file name is part of the key, so the same missing name in two files is reported once for
    // each. The set is static and thus shared by every Effect, hence the lock.
    const std::string line = fileName_ + ": warning: no " + what;
    std::lock_guard<std::mutex> lock(mutex);
    if (!warned.insert(line).second) return;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void Effect::ApplyPass(const PassProgram& pass) {
    d3d10gl::GlDevice* gl = shared_->gl();
    if (!gl) return;
    gl->SetProgram(&pass.binding);
    // A block is uploaded only while dirty. If two passes applied in a row use block 0, the first
    // uploads and binds it, and the second only binds it.
    for (uint32_t block : pass.blocks) {
        if (values_.dirty[block]) {
            gl->UploadUniformBuffer(glBuffers_[block], values_.blocks[block].data(), values_.blocks[block].size());
            values_.dirty[block] = false;
        }
        gl->SetUniformBuffer(block, glBuffers_[block]);
    }
    // The slot holds null until a view is set, and that null is passed on as it is.
    for (const auto& unit : pass.units) gl->SetTexture(unit.unit, values_.textures[unit.textureSlot], unit.glSampler);
}

}  // namespace d3dx10
