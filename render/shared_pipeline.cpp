/*
 * Uploads the shared cube, loads its effect and texture, and leaves the input layout and triangle
 * topology bound on the device. It works on DemoState.device, so InitializeDirect3D must have
 * succeeded first. The effect has to exist before its technique is looked up.
 */
#include "render/shared_pipeline.h"

#include "shared/cube_vertex.h"
#include "shared/demo_state.h"
#include "shared/drawable_setup.h"

bool CreateSharedPipeline() {
    auto& s = DemoState;

    D3D10_BUFFER_DESC vertexDesc{};
    // 24 vertices of 20 bytes make 480 bytes. An immutable buffer cannot be written later, so its
    // contents go in at creation.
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

    if (!CreateObjectEffect(s.device, &s.effect)) return false;

    D3DX10CreateShaderResourceViewFromFileW(s.device, L"chinito.jpg", nullptr, nullptr, &s.cubeTexture, nullptr);

    // DemoState holds the shared cube's effect handles under the same names
    // as every drawable does.
    LookUpTechnique(s.device, s, cubeVertexLayout);

    s.device->IASetInputLayout(s.inputLayout);
    s.device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);

    return CreateObjectRasterizerStates(s.device, &s.ccwFrontState, &s.cwFrontState);
}
