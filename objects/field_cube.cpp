/*
 * Sets up and draws a textured cube whose place is fixed in its vertices. Init bakes position into
 * an immutable buffer, so changing position afterwards moves nothing on screen. Draw also needs
 * camera to be set, with its matrices already built for the frame.
 */
#include "objects/field_cube.h"

#include "camera/camera.h"
#include "shared/demo_state.h"
#include "shared/drawable_setup.h"

namespace {

void CreateImmutable(ID3D10Device* device, UINT bindFlags, const void* data, UINT bytes, ID3D10Buffer** buffer) {
    D3D10_BUFFER_DESC desc = {};
    desc.ByteWidth = bytes;
    desc.Usage = D3D10_USAGE_IMMUTABLE;
    desc.BindFlags = bindFlags;
    // An immutable buffer cannot be written later, so its contents go in at creation. CreateBuffer
    // copies them, which lets Init pass a local array.
    D3D10_SUBRESOURCE_DATA initial = {data, 0, 0};
    device->CreateBuffer(&desc, &initial, buffer);
}

}  // namespace

void FieldCube::BuildVertices(float x, float z, CubeVertex out[24]) {
    for (int i = 0; i < 24; ++i) {
        out[i] = cubeVertices[i];
        out[i].position[0] += x;
        out[i].position[2] += z;
    }
}

bool FieldCube::Init() {
    ID3D10Device* device = DemoState.device;
    CubeVertex vertices[24];
    BuildVertices(position.x, position.z, vertices);
    CreateImmutable(device, D3D10_BIND_VERTEX_BUFFER, vertices, sizeof(vertices), &vertexBuffer);
    CreateImmutable(device, D3D10_BIND_INDEX_BUFFER, cubeIndices, sizeof(cubeIndices), &indexBuffer);

    if (!CreateObjectEffect(device, &effect)) return false;
    D3DX10CreateShaderResourceViewFromFileW(device, L"w8.jpg", nullptr, nullptr, &textureView, nullptr);

    LookUpTechnique(device, *this, cubeVertexLayout);

    if (!CreateObjectRasterizerStates(device, &ccwFrontState, &cwFrontState)) return false;
    return true;
}

void FieldCube::Draw() {
    ID3D10Device* device = DemoState.device;
    device->IASetInputLayout(inputLayout);
    device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    const UINT stride = sizeof(CubeVertex);
    const UINT offset = 0;
    device->IASetVertexBuffers(0, 1, &vertexBuffer, &stride, &offset);
    device->IASetIndexBuffer(indexBuffer, DXGI_FORMAT_R32_UINT, 0);

    diffuseMapVariable->SetResource(textureView);
    const UINT passes = PassCount(technique);
    // Back to the default opaque state; a blend state set by an earlier draw, such as the floor's,
    // would otherwise stay in force.
    device->OMSetBlendState(nullptr, nullptr, 0xffffffffu);
    wvp = camera->ComputeWvp();
    wvpVariable->SetMatrix(wvp);
    // 36 indices make 12 triangles, two for each of the six faces.
    DrawBothSides(device, technique, passes, ccwFrontState, cwFrontState, [device] { device->DrawIndexed(36, 0, 0); });
}

void FieldCube::Release() {
    // The null tests allow for a partly finished Init. The technique and variables belong to the
    // effect and need no release.
    if (vertexBuffer) vertexBuffer->Release();
    if (indexBuffer) indexBuffer->Release();
    if (inputLayout) inputLayout->Release();
    if (effect) effect->Release();
    if (textureView) textureView->Release();
}
