// Set-up and drawing steps that every scene object repeats with its own
// device objects: its own instance of Effects.fx and the look-ups in it, the
// blend of the floor and the emitters, its two rasterizer states, and the
// two-sided pass loop.
#pragma once

#include "d3d10/d3d10.h"

// Compiles Effects.fx for `device` into `effect`. On failure the compiler's
// text, if any, is shown in a box without a caption; returns false. An effect
// that compiles but lacks the technique "Tech" (or its passes), the matrix
// "WVP" or the texture "DiffuseMap" fails too, its box naming what is missing.
bool CreateObjectEffect(ID3D10Device* device, ID3D10Effect** effect);

// Solid, back faces culled, depth clipping off; only the winding differs.
D3D10_RASTERIZER_DESC ObjectRasterizerDesc(bool frontCounterClockwise);

// The floor's and the emitters' blend: source weighted by its alpha, added
// onto the destination scaled by the blend factor; the target's alpha is
// left alone.
D3D10_BLEND_DESC ObjectBlendDesc();

// "RS STATE Creation - Failed".
void ShowRasterizerStateFailure();

// The technique "Tech", its WVP and DiffuseMap variables, and the input
// layout for `layout` against the technique's first pass.
template <class Object, UINT Elements>
void LookUpTechnique(ID3D10Device* device, Object& o, const D3D10_INPUT_ELEMENT_DESC (&layout)[Elements]) {
    o.technique = o.effect->GetTechniqueByName("Tech");
    o.wvpVariable = o.effect->GetVariableByName("WVP")->AsMatrix();
    o.diffuseMapVariable = o.effect->GetVariableByName("DiffuseMap")->AsShaderResource();

    D3D10_PASS_DESC pass = {};
    o.technique->GetPassByIndex(0)->GetDesc(&pass);
    device->CreateInputLayout(layout, Elements, pass.pIAInputSignature, pass.IAInputSignatureSize, &o.inputLayout);
}

// The counter-clockwise-front state, then the clockwise-front one; on either
// failure ShowRasterizerStateFailure and false; a failed first leaves the
// second uncreated.
bool CreateObjectRasterizerStates(ID3D10Device* device, ID3D10RasterizerState** ccwFrontState,
                                  ID3D10RasterizerState** cwFrontState);

// Pass count of `technique` (0 when it cannot tell).
UINT PassCount(ID3D10EffectTechnique* technique);

// Far sides first: every pass under the counter-clockwise state, then every
// pass under the clockwise one, with one `draw()` after each Apply.
template <class DrawCall>
void DrawBothSides(ID3D10Device* device, ID3D10EffectTechnique* technique, UINT passes,
                   ID3D10RasterizerState* ccwFrontState, ID3D10RasterizerState* cwFrontState, DrawCall draw) {
    device->RSSetState(ccwFrontState);
    for (UINT p = 0; p < passes; ++p) {
        technique->GetPassByIndex(p)->Apply(0);
        draw();
    }
    device->RSSetState(cwFrontState);
    for (UINT p = 0; p < passes; ++p) {
        technique->GetPassByIndex(p)->Apply(0);
        draw();
    }
}
