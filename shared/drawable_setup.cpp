/*
 * Builds the device objects a drawable needs: its effect, rasterizer states and blend description.
 * CreateObjectEffect compiles Effects.fx and then has MissingEffectNames check it, so that the
 * later look-ups by name find what they ask for. Failures to create the effect or a state come
 * back as false, with a message box where there is something to tell. Nothing is kept between
 * calls; what is created belongs to the caller.
 */
#include "shared/drawable_setup.h"

#include <cstring>
#include <string>

#include "d3dx10/d3dx10.h"
#include "win32/windows.h"

namespace {

bool NameIs(LPCSTR name, const char* wanted) { return name != nullptr && std::strcmp(name, wanted) == 0; }

// Compares names index by index; `count` has to be the effect's own number of global variables.
// Null means that no variable has the name.
ID3D10EffectVariable* FindVariable(ID3D10Effect* effect, UINT count, const char* name) {
    for (UINT i = 0; i < count; ++i) {
        ID3D10EffectVariable* variable = effect->GetVariableByIndex(i);
        D3D10_EFFECT_VARIABLE_DESC desc = {};
        if (variable && SUCCEEDED(variable->GetDesc(&desc)) && NameIs(desc.Name, name)) return variable;
    }
    return nullptr;
}

// What the drawables ask of Effects.fx and it lacks, "" when nothing. Found
// by walking the effect, so that a lookup by name does not warn first.
std::string MissingEffectNames(ID3D10Effect* effect) {
    D3D10_EFFECT_DESC desc = {};
    effect->GetDesc(&desc);
    std::string missing;
    // The separator goes in front of every entry but the first, so an empty string keeps meaning
    // that nothing is missing.
    auto add = [&missing](const std::string& what) { missing += (missing.empty() ? "" : ", ") + what; };

    bool technique = false;
    UINT passes = 0;
    // The loop stops at the first match, which leaves `passes` holding the count of "Tech" itself.
    // Without a match it holds some other technique's count, so `technique` is tested first below.
    for (UINT i = 0; i < desc.Techniques && !technique; ++i) {
        D3D10_TECHNIQUE_DESC techniqueDesc = {};
        ID3D10EffectTechnique* candidate = effect->GetTechniqueByIndex(i);
        technique = candidate && SUCCEEDED(candidate->GetDesc(&techniqueDesc)) && NameIs(techniqueDesc.Name, "Tech");
        passes = techniqueDesc.Passes;
    }
    if (!technique)
        add("no technique \"Tech\"");
    else if (passes == 0)
        add("no pass in technique \"Tech\"");

    // A variable of another type still converts to an interface pointer, but one that reports
    // itself invalid; hence IsValid as well as the null test.
    ID3D10EffectVariable* wvp = FindVariable(effect, desc.GlobalVariables, "WVP");
    if (!wvp)
        add("no variable \"WVP\"");
    else if (!wvp->AsMatrix() || !wvp->AsMatrix()->IsValid())
        add("variable \"WVP\" is not a matrix");
    ID3D10EffectVariable* diffuseMap = FindVariable(effect, desc.GlobalVariables, "DiffuseMap");
    if (!diffuseMap)
        add("no variable \"DiffuseMap\"");
    else if (!diffuseMap->AsShaderResource() || !diffuseMap->AsShaderResource()->IsValid())
        add("variable \"DiffuseMap\" is not a texture");
    return missing;
}

}  // namespace

bool CreateObjectEffect(ID3D10Device* device, ID3D10Effect** effect) {
    ID3D10Blob* errors = nullptr;
    HRESULT hr = D3DX10CreateEffectFromFileW(L"Effects.fx", nullptr, nullptr, "fx_4_0", D3D10_SHADER_ENABLE_STRICTNESS,
                                             0, device, nullptr, nullptr, effect, &errors, nullptr);
    if (SUCCEEDED(hr)) {
        if (errors) errors->Release();  // warnings only
        // An effect without what the show draws with would draw nothing for
        // the whole show: that fails as a file that does not compile does.
        const std::string missing = MissingEffectNames(*effect);
        // On success the caller holds the effect's reference. On the failure path below it is
        // released and the pointer cleared, so no half-usable effect gets out.
        if (missing.empty()) return true;
        MessageBoxA(nullptr, ("Effects.fx: error: " + missing).c_str(), nullptr, MB_OK);
        (*effect)->Release();
        *effect = nullptr;
        return false;
    }
    // A failure need not come with text; without a blob the function returns false and shows no
    // box.
    if (errors) {
        // Copied so that a blob without a terminator still ends where it should.
        std::string text(static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize());
        while (!text.empty() && text.back() == '\0') text.pop_back();
        MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK);
        errors->Release();
    }
    return false;
}

// Culling is always of back faces, so changing which winding counts as front changes which side of
// a surface survives. Drawing once with each state therefore shows both sides.
D3D10_RASTERIZER_DESC ObjectRasterizerDesc(bool frontCounterClockwise) {
    // Zeroing leaves depth bias at 0 and scissoring, multisampling and line antialiasing off.
    D3D10_RASTERIZER_DESC desc = {};
    desc.FillMode = D3D10_FILL_SOLID;
    desc.CullMode = D3D10_CULL_BACK;
    desc.FrontCounterClockwise = frontCounterClockwise ? TRUE : FALSE;
    desc.DepthClipEnable = FALSE;
    return desc;
}

D3D10_BLEND_DESC ObjectBlendDesc() {
    D3D10_BLEND_DESC desc = {};
    desc.AlphaToCoverageEnable = TRUE;
    desc.BlendEnable[0] = TRUE;
    desc.SrcBlend = D3D10_BLEND_SRC_ALPHA;
    // The factor is whatever is passed to OMSetBlendState. Example: source 0.8 with alpha 0.25
    // over destination 0.4 with factor 0.5 gives 0.2 + 0.2 = 0.4.
    desc.DestBlend = D3D10_BLEND_BLEND_FACTOR;
    desc.BlendOp = D3D10_BLEND_OP_ADD;
    desc.SrcBlendAlpha = D3D10_BLEND_ONE;
    desc.DestBlendAlpha = D3D10_BLEND_ZERO;
    desc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    // Alpha is missing from the mask, so the alpha blend settings above never change the target.
    desc.RenderTargetWriteMask[0] =
        D3D10_COLOR_WRITE_ENABLE_RED | D3D10_COLOR_WRITE_ENABLE_GREEN | D3D10_COLOR_WRITE_ENABLE_BLUE;
    return desc;
}

void ShowRasterizerStateFailure() { MessageBoxW(nullptr, L"RS STATE Creation - Failed", L"Error", MB_OK); }

bool CreateObjectRasterizerStates(ID3D10Device* device, ID3D10RasterizerState** ccwFrontState,
                                  ID3D10RasterizerState** cwFrontState) {
    D3D10_RASTERIZER_DESC ccw = ObjectRasterizerDesc(true);
    if (FAILED(device->CreateRasterizerState(&ccw, ccwFrontState))) {
        ShowRasterizerStateFailure();
        return false;
    }
    D3D10_RASTERIZER_DESC cw = ObjectRasterizerDesc(false);
    // When this second creation fails, the first state already exists and stays with the caller to
    // release.
    if (FAILED(device->CreateRasterizerState(&cw, cwFrontState))) {
        ShowRasterizerStateFailure();
        return false;
    }
    return true;
}

// A count of 0 makes both loops of DrawBothSides run zero times, so nothing is drawn.
UINT PassCount(ID3D10EffectTechnique* technique) {
    D3D10_TECHNIQUE_DESC desc = {};
    if (FAILED(technique->GetDesc(&desc))) return 0;
    return desc.Passes;
}
