/*
 * Gives drawables their common set-up: the effect compiled from Effects.fx, rasterizer and blend
 * settings, and a technique's pass count. The Desc functions only fill structs, while the Create
 * functions make device objects and return false on failure.
 */
#include "shared/drawable_setup.h"

#include <string>

#include "d3dx10/d3dx10.h"
#include "win32/windows.h"

// A message box appears only if the compiler left error text; without it, a failure shows just in
// the return value.
bool CreateObjectEffect(ID3D10Device* device, ID3D10Effect** effect) {
    ID3D10Blob* errors = nullptr;
    HRESULT hr = D3DX10CreateEffectFromFileW(L"Effects.fx", nullptr, nullptr, "fx_4_0", D3D10_SHADER_ENABLE_STRICTNESS,
                                             0, device, nullptr, nullptr, effect, &errors, nullptr);
    if (SUCCEEDED(hr)) {
        if (errors) errors->Release();  // warnings only
        return true;
    }
    if (errors) {
        // Copied so that a blob without a terminator still ends where it should.
        std::string text(static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize());
        while (!text.empty() && text.back() == '\0') text.pop_back();
        MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK);
        errors->Release();
    }
    return false;
}

D3D10_RASTERIZER_DESC ObjectRasterizerDesc(bool frontCounterClockwise) {
    D3D10_RASTERIZER_DESC desc = {};
    desc.FillMode = D3D10_FILL_SOLID;
    desc.CullMode = D3D10_CULL_BACK;
    desc.FrontCounterClockwise = frontCounterClockwise ? TRUE : FALSE;
    // Triangles beyond the near or far plane are not clipped by depth.
    desc.DepthClipEnable = FALSE;
    return desc;
}

// Colour becomes source * alpha + destination * the blend factor set with the state. With source
// 0.8, alpha 0.5, destination 0.4 and factor 1, that is 0.4 + 0.4 = 0.8.
D3D10_BLEND_DESC ObjectBlendDesc() {
    D3D10_BLEND_DESC desc = {};
    desc.AlphaToCoverageEnable = TRUE;
    desc.BlendEnable[0] = TRUE;
    desc.SrcBlend = D3D10_BLEND_SRC_ALPHA;
    desc.DestBlend = D3D10_BLEND_BLEND_FACTOR;
    desc.BlendOp = D3D10_BLEND_OP_ADD;
    desc.SrcBlendAlpha = D3D10_BLEND_ONE;
    desc.DestBlendAlpha = D3D10_BLEND_ZERO;
    desc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    // Alpha is left out of the mask, so drawing leaves the target's alpha unchanged.
    desc.RenderTargetWriteMask[0] =
        D3D10_COLOR_WRITE_ENABLE_RED | D3D10_COLOR_WRITE_ENABLE_GREEN | D3D10_COLOR_WRITE_ENABLE_BLUE;
    return desc;
}

void ShowRasterizerStateFailure() { MessageBoxW(nullptr, L"RS STATE Creation - Failed", L"Error", MB_OK); }

// The two states differ only in which winding is the front; with back faces culled, a triangle
// drawn under one is dropped under the other. If the second fails, the first stays with the
// caller.
bool CreateObjectRasterizerStates(ID3D10Device* device, ID3D10RasterizerState** ccwFrontState,
                                  ID3D10RasterizerState** cwFrontState) {
    D3D10_RASTERIZER_DESC ccw = ObjectRasterizerDesc(true);
    if (FAILED(device->CreateRasterizerState(&ccw, ccwFrontState))) {
        ShowRasterizerStateFailure();
        return false;
    }
    D3D10_RASTERIZER_DESC cw = ObjectRasterizerDesc(false);
    if (FAILED(device->CreateRasterizerState(&cw, cwFrontState))) {
        ShowRasterizerStateFailure();
        return false;
    }
    return true;
}

// Zero on failure, so a loop over the passes does nothing.
UINT PassCount(ID3D10EffectTechnique* technique) {
    D3D10_TECHNIQUE_DESC desc = {};
    if (FAILED(technique->GetDesc(&desc))) return 0;
    return desc.Passes;
}
