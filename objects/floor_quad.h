// The blended floor under the cube field, rewritten into a dynamic buffer on
// every draw.
#pragma once

#include "d3d10/d3d10.h"
#include "d3dx10/d3dx10.h"
#include "shared/quad_vertex.h"

class Camera;

class FloorQuad {
public:
    static constexpr FLOAT blendFactor[4] = {0.75f, 0.75f, 0.75f, 1.0f};
    static constexpr UINT vertexSlots = 100;  // only the first 4 are drawn

    // Device objects on DemoState.device; false after a message box.
    bool Init();
    // Draws with `camera`; draws nothing without a vertex buffer or when it
    // cannot be mapped.
    void Draw();
    // Releases the buffer, layout, effect, texture and blend state (not the
    // rasterizer states); the handles are left as they are.
    void Release();

    ID3D10Buffer* vertexBuffer = nullptr;
    ID3D10Effect* effect = nullptr;
    ID3D10EffectTechnique* technique = nullptr;
    ID3D10EffectShaderResourceVariable* diffuseMapVariable = nullptr;
    ID3D10EffectMatrixVariable* wvpVariable = nullptr;
    ID3D10InputLayout* inputLayout = nullptr;
    ID3D10ShaderResourceView* textureView = nullptr;
    ID3D10BlendState* blendState = nullptr;
    ID3D10RasterizerState* ccwFrontState = nullptr;
    ID3D10RasterizerState* cwFrontState = nullptr;
    D3DXMATRIX wvp{};
    Camera* camera = nullptr;
    float floorExtent = 95.0f;  // the floor reaches +-(floorExtent + 1) in x and z
};
