// One effect instance: shares its compiled programs with every instance of
// the same file on the same device, keeps its own variable values.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "d3d10/com_object.h"
#include "d3d10/d3d10effect.h"
#include "d3dx10/effect_program.h"
#include "d3dx10/effect_variables.h"

namespace d3dx10 {

class Effect;

class EffectPass final : public ID3D10EffectPass {
public:
    EffectPass(Effect* effect, const PassProgram* program) : effect_(effect), program_(program) {}
    BOOL IsValid() override { return TRUE; }
    HRESULT GetDesc(D3D10_PASS_DESC* desc) override;
    HRESULT Apply(UINT flags) override;

private:
    Effect* effect_;
    const PassProgram* program_;
};

class EffectTechnique final : public ID3D10EffectTechnique {
public:
    EffectTechnique(Effect* effect, const TechniqueProgram* program);
    BOOL IsValid() override { return TRUE; }
    HRESULT GetDesc(D3D10_TECHNIQUE_DESC* desc) override;
    ID3D10EffectPass* GetPassByIndex(UINT index) override;
    ID3D10EffectPass* GetPassByName(LPCSTR name) override;

private:
    Effect* effect_;
    const TechniqueProgram* program_;
    std::vector<std::unique_ptr<EffectPass>> passes_;
};

class Effect final : public d3d10gl::ComObject<ID3D10Effect> {
public:
    // Holds a reference to `device` for as long as it lives. `fileName` names
    // the effect in warnings about names it lacks.
    Effect(ID3D10Device* device, std::shared_ptr<SharedEffect> shared, std::string fileName);

    BOOL IsValid() override { return TRUE; }
    HRESULT GetDevice(ID3D10Device** device) override;
    HRESULT GetDesc(D3D10_EFFECT_DESC* desc) override;
    ID3D10EffectTechnique* GetTechniqueByName(LPCSTR name) override;
    ID3D10EffectTechnique* GetTechniqueByIndex(UINT index) override;
    ID3D10EffectVariable* GetVariableByIndex(UINT index) override;
    ID3D10EffectVariable* GetVariableByName(LPCSTR name) override;

    // Binds a pass's program, this instance's uniform blocks and textures.
    void ApplyPass(const PassProgram& pass);
    const SharedEffect& shared() const { return *shared_; }
    // One stderr line per file and missing name, however many instances ask:
    // the effect still works, as the runtime's does, but not silently.
    void WarnMissing(const std::string& what) const;

private:
    ~Effect() override;

    ID3D10Device* device_;
    std::shared_ptr<SharedEffect> shared_;
    std::string fileName_;
    EffectValues values_;
    std::vector<uint32_t> glBuffers_;  // one per uniform block
    std::vector<std::unique_ptr<EffectTechnique>> techniques_;
    std::vector<std::unique_ptr<MatrixVariable>> matrices_;
    std::vector<std::unique_ptr<ShaderResourceVariable>> resources_;
    std::vector<std::unique_ptr<NumericVariable>> numerics_;
    std::vector<ID3D10EffectVariable*> variables_;  // in EffectSource::variables order
};

}  // namespace d3dx10
