// One cube of the second scene's field: the shared cube's geometry moved to
// its place once at set-up, with a private copy of every device object.
#pragma once

#include "d3d10/d3d10.h"
#include "d3dx10/d3dx10.h"
#include "shared/cube_vertex.h"

class Camera;

class FieldCube {
public:
    // The 24 cube vertices moved by x and z; y and texture coordinates unchanged.
    static void BuildVertices(float x, float z, CubeVertex out[24]);

    // Device objects on DemoState.device, at `position`; false after a message box.
    bool Init();
    void Draw();
    // Releases buffers, layout, effect and texture (not the rasterizer states);
    // the handles are left as they are.
    void Release();

    ID3D10Buffer* vertexBuffer = nullptr;
    ID3D10Buffer* indexBuffer = nullptr;
    ID3D10Effect* effect = nullptr;
    ID3D10EffectTechnique* technique = nullptr;
    ID3D10EffectShaderResourceVariable* diffuseMapVariable = nullptr;
    ID3D10EffectMatrixVariable* wvpVariable = nullptr;
    ID3D10InputLayout* inputLayout = nullptr;
    ID3D10ShaderResourceView* textureView = nullptr;
    ID3D10RasterizerState* ccwFrontState = nullptr;
    ID3D10RasterizerState* cwFrontState = nullptr;
    D3DXMATRIX wvp{};
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};  // only x and z are used
    Camera* camera = nullptr;
};
