// The variables of an effect instance, and the invalid objects handed out for
// names an effect does not have: they answer IsValid false and ignore calls.
#pragma once

#include <cstdint>
#include <vector>

#include "d3d10/d3d10effect.h"
#include "d3dx10/effect_source.h"

namespace d3dx10 {

// Variable values of one effect instance: a byte image of each uniform block
// and the bound textures.
struct EffectValues {
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<bool> dirty;  // block changed since it was last uploaded
    std::vector<ID3D10ShaderResourceView*> textures;  // one reference each
};

ID3D10EffectVariable* InvalidVariable();
ID3D10EffectMatrixVariable* InvalidMatrixVariable();
ID3D10EffectShaderResourceVariable* InvalidShaderResourceVariable();
ID3D10EffectTechnique* InvalidTechnique();
ID3D10EffectPass* InvalidPass();

class NumericVariable final : public ID3D10EffectVariable {
public:
    BOOL IsValid() override { return TRUE; }
    ID3D10EffectMatrixVariable* AsMatrix() override { return InvalidMatrixVariable(); }
    ID3D10EffectShaderResourceVariable* AsShaderResource() override { return InvalidShaderResourceVariable(); }
};

class MatrixVariable final : public ID3D10EffectMatrixVariable {
public:
    MatrixVariable(EffectValues* values, const EffectVariableInfo& info) : values_(values), info_(info) {}
    BOOL IsValid() override { return TRUE; }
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
    ShaderResourceVariable(EffectValues* values, uint32_t slot) : values_(values), slot_(slot) {}
    BOOL IsValid() override { return TRUE; }
    ID3D10EffectMatrixVariable* AsMatrix() override { return InvalidMatrixVariable(); }
    ID3D10EffectShaderResourceVariable* AsShaderResource() override { return this; }
    HRESULT SetResource(ID3D10ShaderResourceView* resource) override;
    HRESULT GetResource(ID3D10ShaderResourceView** resource) override;

private:
    EffectValues* values_;
    uint32_t slot_;
};

}  // namespace d3dx10
