#include "render/shared_pipeline.h"

#include "app/demo_state.h"
#include "objects/drawable_setup.h"
#include "show/population.h"

const CubeVertex cubeVertices[24] = {
    // z = -1
    {{-1.0f, -1.0f, -1.0f}, {0.0f, 1.0f}},
    {{-1.0f, 1.0f, -1.0f}, {0.0f, 0.0f}},
    {{1.0f, 1.0f, -1.0f}, {1.0f, 0.0f}},
    {{1.0f, -1.0f, -1.0f}, {1.0f, 1.0f}},
    // z = 1
    {{-1.0f, -1.0f, 1.0f}, {1.0f, 1.0f}},
    {{1.0f, -1.0f, 1.0f}, {0.0f, 1.0f}},
    {{1.0f, 1.0f, 1.0f}, {0.0f, 0.0f}},
    {{-1.0f, 1.0f, 1.0f}, {1.0f, 0.0f}},
    // y = 1
    {{-1.0f, 1.0f, -1.0f}, {0.0f, 1.0f}},
    {{-1.0f, 1.0f, 1.0f}, {0.0f, 0.0f}},
    {{1.0f, 1.0f, 1.0f}, {1.0f, 0.0f}},
    {{1.0f, 1.0f, -1.0f}, {1.0f, 1.0f}},
    // y = -1
    {{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f}},
    {{1.0f, -1.0f, -1.0f}, {0.0f, 1.0f}},
    {{1.0f, -1.0f, 1.0f}, {0.0f, 0.0f}},
    {{-1.0f, -1.0f, 1.0f}, {1.0f, 0.0f}},
    // x = -1
    {{-1.0f, -1.0f, 1.0f}, {0.0f, 1.0f}},
    {{-1.0f, 1.0f, 1.0f}, {0.0f, 0.0f}},
    {{-1.0f, 1.0f, -1.0f}, {1.0f, 0.0f}},
    {{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f}},
    // x = 1
    {{1.0f, -1.0f, -1.0f}, {0.0f, 1.0f}},
    {{1.0f, 1.0f, -1.0f}, {0.0f, 0.0f}},
    {{1.0f, 1.0f, 1.0f}, {1.0f, 0.0f}},
    {{1.0f, -1.0f, 1.0f}, {1.0f, 1.0f}},
};

const uint32_t cubeIndices[36] = {
    0,  1,  2,  0,  2,  3,   // z = -1
    4,  5,  6,  4,  6,  7,   // z = 1
    8,  9,  10, 8,  10, 11,  // y = 1
    12, 13, 14, 12, 14, 15,  // y = -1
    16, 17, 18, 16, 18, 19,  // x = -1
    20, 21, 22, 20, 22, 23,  // x = 1
};

namespace {

const D3D10_INPUT_ELEMENT_DESC kCubeLayout[] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D10_INPUT_PER_VERTEX_DATA, 0},
};

}  // namespace

bool CreateSharedPipeline() {
    auto& s = DemoState;

    D3D10_BUFFER_DESC vertexDesc{};
    vertexDesc.ByteWidth = sizeof(CubeVertex) * 24;
    vertexDesc.Usage = D3D10_USAGE_IMMUTABLE;
    vertexDesc.BindFlags = D3D10_BIND_VERTEX_BUFFER;
    D3D10_SUBRESOURCE_DATA vertexData{cubeVertices, 0, 0};
    s.device->CreateBuffer(&vertexDesc, &vertexData, &s.cubeVertexBuffer);

    D3D10_BUFFER_DESC indexDesc{};
    indexDesc.ByteWidth = sizeof(uint32_t) * 36;
    indexDesc.Usage = D3D10_USAGE_IMMUTABLE;
    indexDesc.BindFlags = D3D10_BIND_INDEX_BUFFER;
    D3D10_SUBRESOURCE_DATA indexData{cubeIndices, 0, 0};
    s.device->CreateBuffer(&indexDesc, &indexData, &s.cubeIndexBuffer);

    ID3D10Blob* errors = nullptr;
    const HRESULT hr = D3DX10CreateEffectFromFileW(L"Effects.fx", nullptr, nullptr, "fx_4_0",
                                                   D3D10_SHADER_ENABLE_STRICTNESS, 0, s.device, nullptr, nullptr,
                                                   &s.effect, &errors, nullptr);
    if (FAILED(hr)) {
        if (errors) {
            MessageBoxA(nullptr, static_cast<const char*>(errors->GetBufferPointer()), nullptr, MB_OK);
            errors->Release();
        }
        return false;
    }

    D3DX10CreateShaderResourceViewFromFileW(s.device, L"chinito.jpg", nullptr, nullptr, &s.cubeTexture, nullptr);

    s.technique = s.effect->GetTechniqueByName("Tech");
    s.wvpVariable = s.effect->GetVariableByName("WVP")->AsMatrix();
    s.diffuseMapVariable = s.effect->GetVariableByName("DiffuseMap")->AsShaderResource();

    D3D10_PASS_DESC passDesc{};
    s.technique->GetPassByIndex(0)->GetDesc(&passDesc);
    s.device->CreateInputLayout(kCubeLayout, 2, passDesc.pIAInputSignature, passDesc.IAInputSignatureSize,
                                &s.inputLayout);

    s.device->IASetInputLayout(s.inputLayout);
    s.device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);

    return CreateObjectRasterizerStates(s.device, &s.ccwFrontState, &s.cwFrontState);
}

bool InitializeScene() {
    if (!CreateSharedPipeline()) return false;
    return PopulateScene();
}
