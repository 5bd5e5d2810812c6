// The variables of an effect instance, and the invalid objects handed out for
// names an effect does not have: they answer IsValid false and ignore calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "d3d10/d3d10effect.h"
#include "d3dx10/effect_source.h"

namespace d3dx10 {

// Variable values of one effect instance: a byte image of each uniform block
// and the bound textures.
struct EffectValues {
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<bool> dirty;                          // block changed since it was last uploaded
    std::vector<ID3D10ShaderResourceView*> textures;  // one reference each
};

ID3D10EffectVariable* InvalidVariable();
ID3D10EffectMatrixVariable* InvalidMatrixVariable();
ID3D10EffectShaderResourceVariable* InvalidShaderResourceVariable();
ID3D10EffectTechnique* InvalidTechnique();
ID3D10EffectPass* InvalidPass();

// The description of a variable named `name`: its name only.
HRESULT NamedVariableDesc(const std::string& name, D3D10_EFFECT_VARIABLE_DESC* desc);

class NumericVariable final : public ID3D10EffectVariable {
public:
    explicit NumericVariable(std::string name) : name_(std::move(name)) {}
    BOOL IsValid() override { return TRUE; }
    HRESULT GetDesc(D3D10_EFFECT_VARIABLE_DESC* desc) override { return NamedVariableDesc(name_, desc); }
    ID3D10EffectMatrixVariable* AsMatrix() override { return InvalidMatrixVariable(); }
    ID3D10EffectShaderResourceVariable* AsShaderResource() override { return InvalidShaderResourceVariable(); }

private:
    std::string name_;
};

class MatrixVariable final : public ID3D10EffectMatrixVariable {
public:
    MatrixVariable(EffectValues* values, const EffectVariableInfo& info) : values_(values), info_(info) {}
    BOOL IsValid() override { return TRUE; }
    HRESULT GetDesc(D3D10_EFFECT_VARIABLE_DESC* desc) override { return NamedVariableDesc(info_.name, desc); }
    ID3D10EffectMatrixVariable* AsMatrix() override { return this; }
    ID3D10EffectShaderResourceVariable* AsShaderResource() override { return InvalidShaderResourceVariable(); }
    HRESULT SetMatrix(const float* data) override;
    HRESULT GetMatrix(float* data) override;

private:
    bool ElementOffset(uint32_t row, uint32_t column, size_t* offset) const;
    EffectValues* values_;
    EffectVariableInfo info_;
};

class ShaderResourceVariable final : public ID3D10EffectShaderResourceVariable {
public:
    ShaderResourceVariable(EffectValues* values, const EffectVariableInfo& info)
        : values_(values), slot_(info.textureSlot), name_(info.name) {}
    BOOL IsValid() override { return TRUE; }
    HRESULT GetDesc(D3D10_EFFECT_VARIABLE_DESC* desc) override { return NamedVariableDesc(name_, desc); }
    ID3D10EffectMatrixVariable* AsMatrix() override { return InvalidMatrixVariable(); }
    ID3D10EffectShaderResourceVariable* AsShaderResource() override { return this; }
    HRESULT SetResource(ID3D10ShaderResourceView* resource) override;
    HRESULT GetResource(ID3D10ShaderResourceView** resource) override;

private:
    EffectValues* values_;
    uint32_t slot_;
    std::string name_;
};

}  // namespace d3dx10
