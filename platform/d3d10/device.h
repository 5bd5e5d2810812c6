// ID3D10Device on OpenGL 3.3 core. The D3D10 calls only record what is
// bound; a draw applies the recorded state through the GL state cache, which
// calls GL only where the value differs from what GL already holds.
#pragma once

#include <array>
#include <vector>

#include "d3d10/blend_state.h"
#include "d3d10/buffer.h"
#include "d3d10/input_layout.h"
#include "d3d10/rasterizer_state.h"
#include "d3d10/views.h"

namespace d3d10gl {

class Device final : public ID3D10Device, public GlDevice {
public:
    static constexpr int kViewports = 16;
    static constexpr int kTargets = GlStateCache::kTargets;
    static constexpr int kTextureUnits = GlStateCache::kTextureUnits;
    static constexpr int kUniformBindings = GlStateCache::kUniformBindings;

    explicit Device(std::shared_ptr<GlContext> context);

    // IUnknown
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;

    // Creation
    HRESULT CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                         ID3D10Buffer** buffer) override;
    HRESULT CreateTexture2D(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                            ID3D10Texture2D** texture) override;
    HRESULT CreateShaderResourceView(ID3D10Resource* resource, const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                     ID3D10ShaderResourceView** view) override;
    HRESULT CreateRenderTargetView(ID3D10Resource* resource, const D3D10_RENDER_TARGET_VIEW_DESC* desc,
                                   ID3D10RenderTargetView** view) override;
    HRESULT CreateDepthStencilView(ID3D10Resource* resource, const D3D10_DEPTH_STENCIL_VIEW_DESC* desc,
                                   ID3D10DepthStencilView** view) override;
    HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT elementCount,
                              const void* shaderBytecodeWithInputSignature, SIZE_T bytecodeLength,
                              ID3D10InputLayout** layout) override;
    HRESULT CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** state) override;
    HRESULT CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, ID3D10RasterizerState** state) override;

    // Binding
    void OMSetRenderTargets(UINT viewCount, ID3D10RenderTargetView* const* renderTargets,
                            ID3D10DepthStencilView* depthStencil) override;
    void OMGetRenderTargets(UINT viewCount, ID3D10RenderTargetView** renderTargets,
                            ID3D10DepthStencilView** depthStencil) override;
    void RSSetViewports(UINT count, const D3D10_VIEWPORT* viewports) override;
    void RSGetViewports(UINT* count, D3D10_VIEWPORT* viewports) override;
    void IASetInputLayout(ID3D10InputLayout* layout) override;
    void IAGetInputLayout(ID3D10InputLayout** layout) override;
    void IASetVertexBuffers(UINT startSlot, UINT bufferCount, ID3D10Buffer* const* buffers, const UINT* strides,
                            const UINT* offsets) override;
    void IAGetVertexBuffers(UINT startSlot, UINT bufferCount, ID3D10Buffer** buffers, UINT* strides,
                            UINT* offsets) override;
    void IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT format, UINT offset) override;
    void IAGetIndexBuffer(ID3D10Buffer** buffer, DXGI_FORMAT* format, UINT* offset) override;
    void IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY topology) override;
    void IAGetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY* topology) override;
    void OMSetBlendState(ID3D10BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) override;
    void OMGetBlendState(ID3D10BlendState** state, FLOAT blendFactor[4], UINT* sampleMask) override;
    void RSSetState(ID3D10RasterizerState* state) override;
    void RSGetState(ID3D10RasterizerState** state) override;
    void PSSetShaderResources(UINT startSlot, UINT viewCount, ID3D10ShaderResourceView* const* views) override;

    // Clearing and drawing
    void ClearRenderTargetView(ID3D10RenderTargetView* view, const FLOAT color[4]) override;
    void ClearDepthStencilView(ID3D10DepthStencilView* view, UINT clearFlags, FLOAT depth, UINT8 stencil) override;
    void Draw(UINT vertexCount, UINT startVertex) override;
    void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) override;
    void ClearState() override;

    // GlDevice
    void MakeCurrent() override { context_->Use(); }
    void SetProgram(const ProgramBinding* program) override;
    void SetUniformBuffer(uint32_t bindingPoint, uint32_t glBuffer) override;
    void SetTexture(uint32_t unit, ID3D10ShaderResourceView* view, uint32_t glSampler) override;
    void UploadUniformBuffer(uint32_t glBuffer, const void* data, size_t size) override;
    const GlCounters& Counters() const override { return context_->counters; }
    void ResetCounters() override { context_->counters = {}; }
    void ForgetGlState() override;

    GlContext& Context() const { return *context_; }
    const std::shared_ptr<GlContext>& SharedContext() const { return context_; }
    // Colour of render target 0, top row first.
    bool ReadBack(int* width, int* height, std::vector<uint8_t>* rgba);
    // What the window's own framebuffer holds now, top row first (for tests
    // of Present, from its observer).
    bool ReadWindow(int* width, int* height, std::vector<uint8_t>* rgba);

private:
    struct VertexBinding {
        Buffer* buffer = nullptr;
        UINT stride = 0;
        UINT offset = 0;
    };
    struct TextureBinding {
        ShaderResourceView* view = nullptr;
        GLuint sampler = 0;
    };

    ~Device() override;

    // Brings GL up to the recorded state; false when nothing can be drawn.
    bool PrepareDraw(bool indexed);
    bool ApplyTargets();
    void ApplyViewportAndDepth();
    void ApplyRasterizer();
    void ApplyBlend();
    void ApplyShaderInputs();
    bool ApplyVertexInput(bool indexed);

    std::shared_ptr<GlContext> context_;
    ULONG refs_ = 1;

    std::array<RenderTargetView*, kTargets> renderTargets_{};
    UINT renderTargetCount_ = 0;
    DepthStencilView* depthStencil_ = nullptr;
    std::array<D3D10_VIEWPORT, kViewports> viewports_{};
    UINT viewportCount_ = 0;
    InputLayout* inputLayout_ = nullptr;
    std::array<VertexBinding, kVertexSlots> vertexBuffers_{};
    Buffer* indexBuffer_ = nullptr;
    DXGI_FORMAT indexFormat_ = DXGI_FORMAT_UNKNOWN;
    UINT indexOffset_ = 0;
    D3D10_PRIMITIVE_TOPOLOGY topology_ = D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED;
    BlendState* blendState_ = nullptr;
    std::array<float, 4> blendFactor_{1.0f, 1.0f, 1.0f, 1.0f};
    UINT sampleMask_ = D3D10_DEFAULT_SAMPLE_MASK;
    RasterizerState* rasterizerState_ = nullptr;
    std::array<TextureBinding, kTextureUnits> textures_{};
    std::array<GLuint, kUniformBindings> uniformBuffers_{};
    ProgramBinding program_;

    // The VAO is looked up again only when the vertex input changes.
    bool vertexInputChanged_ = true;
    VertexArrayCache::Entry* vertexArray_ = nullptr;
    uint64_t vertexArrayGeneration_ = 0;
    int textureUnitsUsed_ = 0;
    int uniformBindingsUsed_ = 0;
};

}  // namespace d3d10gl
