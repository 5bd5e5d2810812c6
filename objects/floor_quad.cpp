/*
 * Draws a large textured square at y = -1, blended with a constant factor. Init creates the device
 * objects, and Draw writes the four corners afresh, takes the matrix from camera and renders the
 * strip from both sides. The camera must be set and its matrices built before Draw is called.
 */
#include "objects/floor_quad.h"

#include "camera/camera.h"
#include "shared/demo_state.h"
#include "shared/drawable_setup.h"

namespace {

void SetVertex(QuadVertex& v, float x, float y, float z, float u, float tv) {
    v = QuadVertex{{x, y, z}, {0.0f, 0.0f, 0.0f, 0.0f}, {u, tv}};
}

}  // namespace

bool FloorQuad::Init() {
    ID3D10Device* device = DemoState.device;
    if (!CreateObjectEffect(device, &effect)) return false;
    D3DX10CreateShaderResourceViewFromFileW(device, L"c1.jpg", nullptr, nullptr, &textureView, nullptr);

    LookUpTechnique(device, *this, quadVertexLayout);

    D3D10_BLEND_DESC blend = ObjectBlendDesc();
    device->CreateBlendState(&blend, &blendState);

    if (!CreateObjectRasterizerStates(device, &ccwFrontState, &cwFrontState)) return false;

    // Made last, so a failed step above leaves vertexBuffer null and Draw returns at once.
    D3D10_BUFFER_DESC buffer = {};
    buffer.ByteWidth = vertexSlots * sizeof(QuadVertex);
    buffer.Usage = D3D10_USAGE_DYNAMIC;
    buffer.BindFlags = D3D10_BIND_VERTEX_BUFFER;
    buffer.CPUAccessFlags = D3D10_CPU_ACCESS_WRITE;
    device->CreateBuffer(&buffer, nullptr, &vertexBuffer);
    return true;
}

void FloorQuad::Draw() {
    if (!vertexBuffer) return;
    ID3D10Device* device = DemoState.device;

    device->IASetInputLayout(inputLayout);
    const UINT stride = sizeof(QuadVertex);
    const UINT offset = 0;
    device->IASetVertexBuffers(0, 1, &vertexBuffer, &stride, &offset);

    void* mapped = nullptr;
    // A discarding map hands back memory with undefined contents, so all four corners are written
    // each time. A changed floorExtent therefore shows on the next draw.
    if (FAILED(vertexBuffer->Map(D3D10_MAP_WRITE_DISCARD, 0, &mapped)) || !mapped) return;
    QuadVertex* v = static_cast<QuadVertex*>(mapped);
    const float e = floorExtent;
    // With e = 95 the corners lie at -96 and 96, and 50 texture units over 192 give one per 3.84.
    // The strip's two triangles share the edge from v[1] to v[2]; listing the corners around the
    // perimeter would leave part of the square uncovered.
    SetVertex(v[0], -1.0f - e, -1.0f, -1.0f - e, 0.0f, 50.0f);
    SetVertex(v[1], -1.0f - e, -1.0f, e + 1.0f, 0.0f, 0.0f);
    SetVertex(v[2], e + 1.0f, -1.0f, -1.0f - e, 50.0f, 50.0f);
    SetVertex(v[3], e + 1.0f, -1.0f, e + 1.0f, 50.0f, 0.0f);
    vertexBuffer->Unmap();

    device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    wvp = camera->ComputeWvp();
    wvpVariable->SetMatrix(wvp);
    diffuseMapVariable->SetResource(textureView);
    const UINT passes = PassCount(technique);
    device->OMSetBlendState(blendState, blendFactor, 0xffffffffu);
    DrawBothSides(device, technique, passes, ccwFrontState, cwFrontState, [device] { device->Draw(4, 0); });
}

void FloorQuad::Release() {
    if (vertexBuffer) vertexBuffer->Release();
    if (inputLayout) inputLayout->Release();
    if (effect) effect->Release();
    if (textureView) textureView->Release();
    if (blendState) blendState->Release();
}
