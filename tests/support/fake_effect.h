// A test double of an effect compiled from Effects.fx: technique "Tech" with
// a chosen number of passes, variables "WVP" and "DiffuseMap". Applies and
// variable writes go to the shared call log.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/call_log.h"

namespace fakes {

// Stands in for a compiled effect: an effect holds one technique and two variables by value, and
// the technique owns its passes. Lookups hand out borrowed pointers into that tree, so they stay
// valid for as long as the effect double exists, whatever its reference count says. Applying a
// pass or setting a variable adds an entry to the shared log if there is one, and the variables
// also keep the last value written. A lookup that fails gives an invalid pass object for passes,
// but null for techniques and variables.
class FakePass : public ID3D10EffectPass {
public:
    FakePass(CallLog* log, UINT index, bool valid = true) : log(log), index(index), valid(valid) {}
    ~FakePass() override = default;
    BOOL IsValid() override { return valid; }
    HRESULT GetDesc(D3D10_PASS_DESC* desc) override {
        if (!desc) return E_INVALIDARG;
        *desc = {};
        desc->Name = "P0";
        // Points into this pass object, so the description must not be used after the pass is
        // gone.
        desc->pIAInputSignature = signature;
        desc->IAInputSignatureSize = sizeof(signature);
        // An invalid pass fills in the description too; only the result tells the caller that it
        // failed.
        return valid ? S_OK : E_FAIL;
    }
    HRESULT Apply(UINT flags) override {
        // Logged before validity is considered, so an attempt on an invalid pass also leaves a
        // trace. The object is the pass itself, which lets tests tell equal indices of different
        // effects apart.
        if (log) log->Add({"Apply", this, index, flags});
        return valid ? S_OK : E_FAIL;
    }

    CallLog* log;
    UINT index;
    bool valid;
    BYTE signature[4] = {'I', 'S', 'G', '1'};
};

class FakeTechnique : public ID3D10EffectTechnique {
public:
    FakeTechnique(CallLog* log, UINT passes) : invalidPass(log, 0, false) {
        // The parameter hides the member of the same name, hence this->. Each pass is allocated
        // separately, so its address does not change while the vector grows.
        for (UINT i = 0; i < passes; ++i) this->passes.push_back(std::make_unique<FakePass>(log, i));
    }
    ~FakeTechnique() override = default;
    BOOL IsValid() override { return TRUE; }
    HRESULT GetDesc(D3D10_TECHNIQUE_DESC* desc) override {
        if (!desc) return E_INVALIDARG;
        *desc = {"Tech", static_cast<UINT>(passes.size()), 0};
        return S_OK;
    }
    ID3D10EffectPass* GetPassByIndex(UINT index) override {
        // With two passes, index 2 yields the invalid pass rather than null, as Direct3D 10
        // effects do, so the caller can still call IsValid() or Apply() on it.
        return index < passes.size() ? passes[index].get() : &invalidPass;
    }
    // Lookup by name finds nothing, not even the "P0" that the passes report.
    ID3D10EffectPass* GetPassByName(LPCSTR) override { return &invalidPass; }

    std::vector<std::unique_ptr<FakePass>> passes;
    FakePass invalidPass;
};

class FakeMatrixVariable : public ID3D10EffectMatrixVariable {
public:
    explicit FakeMatrixVariable(CallLog* log) : log(log) {}
    ~FakeMatrixVariable() override = default;
    BOOL IsValid() override { return TRUE; }
    HRESULT GetDesc(D3D10_EFFECT_VARIABLE_DESC* desc) override {
        *desc = {};
        desc->Name = "WVP";
        return S_OK;
    }
    ID3D10EffectMatrixVariable* AsMatrix() override { return this; }
    // A variable asked for the wrong kind answers null here, not an invalid object.
    ID3D10EffectShaderResourceVariable* AsShaderResource() override { return nullptr; }
    HRESULT SetMatrix(const float* data) override {
        // Copies 16 floats, so a test can compare the value even after the caller has changed or
        // dropped its matrix.
        std::memcpy(value, data, sizeof(value));
        ++sets;
        if (log) log->Add({"SetMatrix", this});
        return S_OK;
    }
    HRESULT GetMatrix(float* data) override {
        std::memcpy(data, value, sizeof(value));
        return S_OK;
    }

    CallLog* log;
    float value[16] = {};
    // Tells a variable that was never set from one that was set to zeros.
    int sets = 0;
};

class FakeResourceVariable : public ID3D10EffectShaderResourceVariable {
public:
    explicit FakeResourceVariable(CallLog* log) : log(log) {}
    ~FakeResourceVariable() override = default;
    BOOL IsValid() override { return TRUE; }
    HRESULT GetDesc(D3D10_EFFECT_VARIABLE_DESC* desc) override {
        *desc = {};
        desc->Name = "DiffuseMap";
        return S_OK;
    }
    ID3D10EffectMatrixVariable* AsMatrix() override { return nullptr; }
    ID3D10EffectShaderResourceVariable* AsShaderResource() override { return this; }
    HRESULT SetResource(ID3D10ShaderResourceView* resource) override {
        // Keeps the bare pointer without AddRef(), so the view's reference count is not disturbed
        // and the view must outlive any use of value.
        value = resource;
        ++sets;
        // Logs the view that was bound, whereas SetMatrix logs the variable itself.
        if (log) log->Add({"SetResource", resource});
        return S_OK;
    }
    HRESULT GetResource(ID3D10ShaderResourceView** resource) override {
        *resource = value;
        return S_OK;
    }

    CallLog* log;
    ID3D10ShaderResourceView* value = nullptr;
    int sets = 0;
};

// Variables look themselves up by name as the real effect does; "WVP" and
// "DiffuseMap" are the only ones it knows.
class FakeEffect : public Counted<ID3D10Effect> {
public:
    // Only the effect is reference counted; technique, passes and variables have no Release() and
    // go with it.
    FakeEffect(CallLog* log, UINT passes) : Counted(log), technique(log, passes), wvp(log), diffuseMap(log) {}

    BOOL IsValid() override { return TRUE; }
    HRESULT GetDevice(ID3D10Device** device) override {
        // Reports success with a null device, so a caller must not use the result without a check.
        if (device) *device = nullptr;
        return S_OK;
    }
    HRESULT GetDesc(D3D10_EFFECT_DESC* desc) override {
        *desc = {};
        desc->Techniques = 1;
        desc->GlobalVariables = 2;
        return S_OK;
    }
    ID3D10EffectTechnique* GetTechniqueByName(LPCSTR name) override {
        // The comparison is exact and case-sensitive, and name must not be null because a
        // std::string is built from it.
        return std::string(name) == "Tech" ? &technique : nullptr;
    }
    ID3D10EffectTechnique* GetTechniqueByIndex(UINT index) override { return index == 0 ? &technique : nullptr; }
    ID3D10EffectVariable* GetVariableByIndex(UINT index) override {
        // The cast gives both branches a common type, since the two variable classes are unrelated
        // pointers to the conditional operator. Index 0 is "WVP", 1 is "DiffuseMap", and from 2 on
        // the result is null.
        return index == 0 ? static_cast<ID3D10EffectVariable*>(&wvp) : index == 1 ? &diffuseMap : nullptr;
    }
    ID3D10EffectVariable* GetVariableByName(LPCSTR name) override {
        std::string n(name);
        if (n == "WVP") return &wvp;
        if (n == "DiffuseMap") return &diffuseMap;
        return nullptr;
    }

    FakeTechnique technique;
    FakeMatrixVariable wvp;
    FakeResourceVariable diffuseMap;
};

}  // namespace fakes
