// Device objects and drawing of both emitter classes. They differ only in
// their texture and in the blend factor they draw with; the rest is one
// template over the two classes' identical members.
#include <memory>
#include <new>

#include "camera/camera.h"
#include "particles/finale_emitter.h"
#include "particles/particle_emitter.h"
#include "shared/drawable_setup.h"
#include "shared/quad_vertex.h"

namespace {

constexpr UINT kAllSamples = 0xffffffffu;
constexpr FLOAT kAdditiveFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr FLOAT kFinaleFactor[4] = {0.75f, 0.75f, 0.75f, 1.0f};

const wchar_t* KindTexture(int32_t kind) {
    switch (kind) {
        case 1:
            return L"f1.jpg";
        case 2:
            return L"f2.jpg";
        case 3:
            return L"f3.jpg";
        case 4:
            return L"f4.jpg";
        default:
            return nullptr;
    }
}

// A 2 x 2 square in the particle's z plane, corners coloured red, green,
// blue, yellow (a colour no layout passes on), v = 1 along the bottom edge.
void WriteSquare(const Particle& p, QuadVertex* v) {
    v[0] = QuadVertex{{p.x - 1.0f, p.y - 1.0f, p.z}, {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f}};
    v[1] = QuadVertex{{p.x - 1.0f, p.y + 1.0f, p.z}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f}};
    v[2] = QuadVertex{{p.x + 1.0f, p.y - 1.0f, p.z}, {0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f}};
    v[3] = QuadVertex{{p.x + 1.0f, p.y + 1.0f, p.z}, {1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f}};
}

template <class Emitter>
bool LoadEmitterResources(Emitter& e, ID3D10Device* device, const wchar_t* textureFile) {
    e.vertexCapacity = 5 * e.capacity;
    std::unique_ptr<QuadVertex[]> zeroed(new (std::nothrow) QuadVertex[e.vertexCapacity]());
    if (!zeroed) return false;
    D3D10_BUFFER_DESC buffer = {};
    buffer.ByteWidth = static_cast<UINT>(e.vertexCapacity) * sizeof(QuadVertex);
    buffer.Usage = D3D10_USAGE_DYNAMIC;
    buffer.BindFlags = D3D10_BIND_VERTEX_BUFFER;
    buffer.CPUAccessFlags = D3D10_CPU_ACCESS_WRITE;
    D3D10_SUBRESOURCE_DATA initial = {zeroed.get(), 0, 0};
    if (FAILED(device->CreateBuffer(&buffer, &initial, &e.vertexBuffer))) return false;

    D3D10_BLEND_DESC blend = ObjectBlendDesc();
    device->CreateBlendState(&blend, &e.blendState);

    if (!CreateObjectEffect(device, &e.effect)) return false;
    if (textureFile)
        D3DX10CreateShaderResourceViewFromFileW(device, textureFile, nullptr, nullptr, &e.textureView, nullptr);

    LookUpTechnique(device, e, quadVertexLayout);

    D3D10_RASTERIZER_DESC ccw = ObjectRasterizerDesc(true);
    device->CreateRasterizerState(&ccw, &e.ccwFrontState);
    D3D10_RASTERIZER_DESC cw = ObjectRasterizerDesc(false);
    if (FAILED(device->CreateRasterizerState(&cw, &e.cwFrontState))) {
        ShowRasterizerStateFailure();
        return false;
    }
    return true;
}

// One discarding map per frame, then each particle drawn on its own, in slot
// order (far to near), blended and from both sides.
template <class Emitter>
void DrawEmitter(Emitter& e, ID3D10Device* device, const FLOAT factor[4]) {
    device->OMSetBlendState(e.blendState, factor, kAllSamples);
    const UINT stride = sizeof(QuadVertex);
    const UINT offset = 0;
    device->IASetVertexBuffers(0, 1, &e.vertexBuffer, &stride, &offset);
    device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    device->IASetInputLayout(e.inputLayout);

    void* mapped = nullptr;
    if (!e.vertexBuffer || FAILED(e.vertexBuffer->Map(D3D10_MAP_WRITE_DISCARD, 0, &mapped)) || !mapped) {
        // Nothing to draw from this frame, but the cube drawn next relies on
        // finding the default blend state.
        device->OMSetBlendState(nullptr, nullptr, kAllSamples);
        return;
    }
    QuadVertex* vertices = static_cast<QuadVertex*>(mapped);
    for (int32_t k = 0; k < e.count; ++k) WriteSquare(e.particles[k], vertices + 4 * k);
    e.vertexBuffer->Unmap();

    e.wvp = e.camera->ComputeWvp();
    e.wvpVariable->SetMatrix(e.wvp);
    e.diffuseMapVariable->SetResource(e.textureView);
    const UINT passes = PassCount(e.technique);

    device->OMSetBlendState(nullptr, nullptr, kAllSamples);
    for (int32_t k = 0; k < e.count; ++k) {
        const UINT first = 4 * static_cast<UINT>(k);
        device->OMSetBlendState(e.blendState, factor, kAllSamples);
        DrawBothSides(device, e.technique, passes, e.ccwFrontState, e.cwFrontState,
                      [device, first] { device->Draw(4, first); });
        device->OMSetBlendState(nullptr, nullptr, kAllSamples);
    }
}

}  // namespace

bool ParticleEmitter::LoadResources(ID3D10Device* device) {
    return LoadEmitterResources(*this, device, KindTexture(kind));
}

void ParticleEmitter::Draw(ID3D10Device* device) { DrawEmitter(*this, device, kAdditiveFactor); }

bool FinaleEmitter::LoadResources(ID3D10Device* device) { return LoadEmitterResources(*this, device, L"sirius-5.jpg"); }

void FinaleEmitter::Draw(ID3D10Device* device) { DrawEmitter(*this, device, kFinaleFactor); }
