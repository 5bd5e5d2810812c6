/*
 * Copies matrix elements in and out of the byte images in EffectValues, counts references on the
 * textures bound there, and supplies the shared invalid objects. Variable objects hold only a
 * pointer to the values, which must outlive them. Setting a matrix sends nothing to the GPU; it
 * changes the image and marks the block dirty. A failed lookup can be chained without null checks,
 * because invalid objects lead to other invalid objects and not to null.
 */
#include "d3dx10/effect_variables.h"

#include <cstring>

namespace d3dx10 {
namespace {

HRESULT NoDesc(D3D10_EFFECT_VARIABLE_DESC* desc) {
    if (desc) *desc = D3D10_EFFECT_VARIABLE_DESC{};
    return E_FAIL;
}

class InvalidMatrix final : public ID3D10EffectMatrixVariable {
public:
    BOOL IsValid() override { return FALSE; }
    HRESULT GetDesc(D3D10_EFFECT_VARIABLE_DESC* desc) override { return NoDesc(desc); }
    ID3D10EffectMatrixVariable* AsMatrix() override { return this; }
    ID3D10EffectShaderResourceVariable* AsShaderResource() override { return InvalidShaderResourceVariable(); }
    HRESULT SetMatrix(const float*) override { return E_FAIL; }
    HRESULT GetMatrix(float*) override { return E_FAIL; }
};

class InvalidResource final : public ID3D10EffectShaderResourceVariable {
public:
    BOOL IsValid() override { return FALSE; }
    HRESULT GetDesc(D3D10_EFFECT_VARIABLE_DESC* desc) override { return NoDesc(desc); }
    ID3D10EffectMatrixVariable* AsMatrix() override { return InvalidMatrixVariable(); }
    ID3D10EffectShaderResourceVariable* AsShaderResource() override { return this; }
    HRESULT SetResource(ID3D10ShaderResourceView*) override { return E_FAIL; }
    HRESULT GetResource(ID3D10ShaderResourceView** resource) override {
        if (resource) *resource = nullptr;
        return E_FAIL;
    }
};

class InvalidPlainVariable final : public ID3D10EffectVariable {
public:
    BOOL IsValid() override { return FALSE; }
    HRESULT GetDesc(D3D10_EFFECT_VARIABLE_DESC* desc) override { return NoDesc(desc); }
    ID3D10EffectMatrixVariable* AsMatrix() override { return InvalidMatrixVariable(); }
    ID3D10EffectShaderResourceVariable* AsShaderResource() override { return InvalidShaderResourceVariable(); }
};

// A description that sends the show's pass loop nowhere.
class InvalidPassObject final : public ID3D10EffectPass {
public:
    BOOL IsValid() override { return FALSE; }
    HRESULT GetDesc(D3D10_PASS_DESC* desc) override {
        if (desc) *desc = D3D10_PASS_DESC{};
        return E_FAIL;
    }
    HRESULT Apply(UINT) override { return E_FAIL; }
};

class InvalidTechniqueObject final : public ID3D10EffectTechnique {
public:
    BOOL IsValid() override { return FALSE; }
    HRESULT GetDesc(D3D10_TECHNIQUE_DESC* desc) override {
        // A zeroed description has a pass count of 0, so a loop over the passes ends at once even
        // if the caller ignores the result.
        if (desc) *desc = D3D10_TECHNIQUE_DESC{};
        return E_FAIL;
    }
    ID3D10EffectPass* GetPassByIndex(UINT) override { return InvalidPass(); }
    ID3D10EffectPass* GetPassByName(LPCSTR) override { return InvalidPass(); }
};

}  // namespace

HRESULT NamedVariableDesc(const std::string& name, D3D10_EFFECT_VARIABLE_DESC* desc) {
    if (!desc) return E_INVALIDARG;
    *desc = D3D10_EFFECT_VARIABLE_DESC{};
    // Name points into the string passed in, not to a copy. The variables pass their own name
    // member, so the pointer lasts as long as the variable does.
    desc->Name = name.c_str();
    return S_OK;
}

// One object of each kind for the whole process, handed to every caller: they
// hold no state, so nothing ever writes them.
ID3D10EffectVariable* InvalidVariable() {
    static InvalidPlainVariable variable;
    return &variable;
}
ID3D10EffectMatrixVariable* InvalidMatrixVariable() {
    static InvalidMatrix variable;
    return &variable;
}
ID3D10EffectShaderResourceVariable* InvalidShaderResourceVariable() {
    static InvalidResource variable;
    return &variable;
}
ID3D10EffectTechnique* InvalidTechnique() {
    static InvalidTechniqueObject technique;
    return &technique;
}
ID3D10EffectPass* InvalidPass() {
    static InvalidPassObject pass;
    return &pass;
}

// Finds the byte position of one element in the block image; false when its four bytes would run
// past the end. With offset 64, rowStep 16 and columnStep 4, row 2, column 3 lies at 64 + 32 + 12
// = 108 and needs a block of at least 112 bytes.
bool MatrixVariable::ElementOffset(uint32_t row, uint32_t column, size_t* offset) const {
    *offset =
        size_t{info_.member.offset} + size_t{row} * info_.member.rowStep + size_t{column} * info_.member.columnStep;
    return *offset + sizeof(float) <= values_->blocks[info_.block].size();
}

// The input is laid out in rows of four even for a smaller member: a 3x3 matrix takes row 1,
// column 2 from data[6] and skips data[3]. Elements that do not fit the block are left out without
// an error.
HRESULT MatrixVariable::SetMatrix(const float* data) {
    if (!data) return E_INVALIDARG;
    auto& bytes = values_->blocks[info_.block];
    for (uint32_t r = 0; r < info_.member.rows && r < 4; ++r)
        for (uint32_t c = 0; c < info_.member.columns && c < 4; ++c) {
            size_t offset = 0;
            if (ElementOffset(r, c, &offset)) std::memcpy(bytes.data() + offset, &data[r * 4 + c], sizeof(float));
        }
    values_->dirty[info_.block] = true;
    return S_OK;
}

// Fills all sixteen floats. Those outside the member's rows and columns become 0, so a 3x3 matrix
// comes back with data[15] as 0, not as the 1 of an identity matrix.
HRESULT MatrixVariable::GetMatrix(float* data) {
    if (!data) return E_INVALIDARG;
    const auto& bytes = values_->blocks[info_.block];
    for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t c = 0; c < 4; ++c) {
            size_t offset = 0;
            data[r * 4 + c] = 0.0f;
            if (r < info_.member.rows && c < info_.member.columns && ElementOffset(r, c, &offset))
                std::memcpy(&data[r * 4 + c], bytes.data() + offset, sizeof(float));
        }
    return S_OK;
}

HRESULT ShaderResourceVariable::SetResource(ID3D10ShaderResourceView* resource) {
    ID3D10ShaderResourceView*& slot = values_->textures[slot_];
    // The new reference is taken before the old one is given up: if the same view is set again and
    // the slot holds its last reference, the reverse order would destroy it in between. Null just
    // empties the slot.
    if (resource) resource->AddRef();
    if (slot) slot->Release();
    slot = resource;
    return S_OK;
}

HRESULT ShaderResourceVariable::GetResource(ID3D10ShaderResourceView** resource) {
    if (!resource) return E_INVALIDARG;
    *resource = values_->textures[slot_];
    // The caller gets a reference of its own and has to release it. An empty slot gives null and
    // still S_OK.
    if (*resource) (*resource)->AddRef();
    return S_OK;
}

}  // namespace d3dx10
