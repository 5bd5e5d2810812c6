// What a draw reads of the device's recorded state. A draw held for merging
// keeps its own copy, with a private reference on every object it names, so that the
// bindings made after it can neither change nor free what it will draw with.
#pragma once

#include <array>

#include "d3d10/buffer.h"
#include "d3d10/input_layout.h"
#include "d3d10/state_object.h"
#include "d3d10/views.h"

namespace d3d10gl {

struct DrawBindings {
    static constexpr int kTargets = GlStateCache::kTargets;
    static constexpr int kTextureUnits = GlStateCache::kTextureUnits;
    static constexpr int kUniformBindings = GlStateCache::kUniformBindings;

    struct VertexBinding {
        Buffer* buffer = nullptr;
        UINT stride = 0;
        UINT offset = 0;
        bool operator==(const VertexBinding&) const = default;
    };
    struct TextureBinding {
        ShaderResourceView* view = nullptr;
        GLuint sampler = 0;
        bool operator==(const TextureBinding&) const = default;
    };

    std::array<RenderTargetView*, kTargets> renderTargets{};
    UINT renderTargetCount = 0;
    DepthStencilView* depthStencil = nullptr;
    D3D10_VIEWPORT viewport{};  // GL 3.3 has one viewport: the first
    UINT viewportCount = 0;
    InputLayout* inputLayout = nullptr;
    std::array<VertexBinding, kVertexSlots> vertexBuffers{};
    Buffer* indexBuffer = nullptr;
    DXGI_FORMAT indexFormat = DXGI_FORMAT_UNKNOWN;
    UINT indexOffset = 0;
    D3D10_PRIMITIVE_TOPOLOGY topology = D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED;
    BlendState* blendState = nullptr;
    std::array<float, 4> blendFactor{1.0f, 1.0f, 1.0f, 1.0f};
    UINT sampleMask = D3D10_DEFAULT_SAMPLE_MASK;
    RasterizerState* rasterizerState = nullptr;
    std::array<TextureBinding, kTextureUnits> textures{};
    std::array<GLuint, kUniformBindings> uniformBuffers{};
    ProgramBinding program;
    int textureUnitsUsed = 0;
    int uniformBindingsUsed = 0;

    // Equal in everything a draw reads, the rasterizer state aside.
    bool SameExceptRasterizer(const DrawBindings& other) const;
    bool operator==(const DrawBindings& other) const {
        return rasterizerState == other.rasterizerState && SameExceptRasterizer(other);
    }

    // One private reference on every object named, taken or given back.
    void Retain() const;
    void Drop() const;
};

}  // namespace d3d10gl
