// ID3D10Device on OpenGL 3.3 core. The D3D10 calls only record what is
// bound; a draw applies the recorded state through the GL state cache, which
// calls GL only where the value differs from what GL already holds. With
// merging on, draws are held with a copy of their bindings and sent to GL as late
// as possible, merged where that gives the same pixels (draw_merging.cpp).
#pragma once

#include <array>
#include <vector>

#include "d3d10/draw_bindings.h"
#include "d3d10/uniform_shadow.h"

namespace d3d10gl {

class Device final : public ComObject<ID3D10Device>, public GlDevice {
public:
    static constexpr int kViewports = 16;
    static constexpr int kTargets = GlStateCache::kTargets;
    static constexpr int kTextureUnits = GlStateCache::kTextureUnits;
    static constexpr int kUniformBindings = GlStateCache::kUniformBindings;

    // Merging starts on unless SHOW_DRAW_MERGING=0.
    explicit Device(std::shared_ptr<GlContext> context);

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
    bool CreateProgram(const ProgramRequest& request, ProgramBinding* program, ProgramBuild* build) override;
    void DeleteProgram(uint32_t program) override;
    uint32_t CreateSampler(const SamplerDesc& desc) override;
    void DeleteSampler(uint32_t sampler) override;
    void CreateUniformBuffers(uint32_t count, uint32_t* buffers) override;
    void DeleteUniformBuffers(uint32_t count, const uint32_t* buffers) override;
    const GlCounters& Counters() const override;
    void ResetCounters() override;
    void SetDrawMerging(bool on) override;
    bool DrawMerging() const override { return merging_; }
    void FlushDraws() override;

    GlContext& Context() const { return *context_; }
    const std::shared_ptr<GlContext>& SharedContext() const { return context_; }

    // Hooks for tools and tests, built into platform_d3d10_tools (tools.cpp).
    // GL state was changed outside the device: the next draw sets everything again.
    void ForgetGlState();
    // Colour of render target 0, top row first.
    bool ReadBack(int* width, int* height, std::vector<uint8_t>* rgba);
    // What the window's own framebuffer holds now, top row first (for tests
    // of Present, from its observer).
    bool ReadWindow(int* width, int* height, std::vector<uint8_t>* rgba);

private:
    using VertexBinding = DrawBindings::VertexBinding;
    using TextureBinding = DrawBindings::TextureBinding;

    // Draws of one state in order, as one GL draw call.
    struct HeldRun {
        bool active = false;
        DrawBindings state;    // retained
        bool cullOff = false;  // front-face pairs merged: drawn without culling
        std::vector<GLint> firsts;
        std::vector<GLsizei> counts;
    };
    // A draw that may be the first half of a front-face pair.
    struct HeldHalf {
        bool active = false;
        DrawBindings state;  // retained
        UINT start = 0;
        UINT count = 0;
    };

    ~Device() override;

    // True when the recorded state can draw at all (no GL needed to tell).
    bool CanDraw(const DrawBindings& state, bool indexed) const;
    // Brings GL up to `state`; false when nothing can be drawn.
    // vertexShift: vertices added to every vertex buffer's offset (a base
    // vertex, where GL cannot draw with one).
    bool PrepareDraw(const DrawBindings& state, bool indexed, bool cullOff, INT vertexShift = 0);
    bool ApplyTargets(const DrawBindings& state);
    bool TargetsScaled(const DrawBindings& state) const;
    void ApplyViewportAndDepth(const DrawBindings& state);
    void ApplyRasterizer(const DrawBindings& state, bool cullOff);
    void ApplyBlend(const DrawBindings& state);
    void ApplyShaderInputs(const DrawBindings& state);
    bool ApplyVertexInput(const DrawBindings& state, bool indexed, INT vertexShift);
    // Gives a uniform buffer its bytes now (merging's lazy upload).
    void SendUniformBytes(GLuint buffer, const std::vector<uint8_t>& bytes);
    // The buffer a draw reads its uniform block `index` from: `buffer`, or one
    // already bound there that holds the same bytes.
    void ApplyUniformBuffer(GLuint index, GLuint buffer);
    void SubmitArrays(const DrawBindings& state, bool cullOff, const GLint* firsts, const GLsizei* counts,
                      size_t draws);

    // draw_merging.cpp
    void HoldDraw(UINT vertexCount, UINT startVertex);
    // The ranges of one run as one indexed draw, for a GL without multi-draws.
    void DrawRangesIndexed(GLenum mode, const GLint* firsts, const GLsizei* counts, size_t draws);
    bool StartsPair(const DrawBindings& state, UINT count, UINT start) const;
    bool EndsPair(const DrawBindings& state, UINT count, UINT start, const HeldHalf& half) const;
    void AppendToRun(const DrawBindings& state, bool cullOff, UINT start, UINT count);
    void SubmitRun();

    std::shared_ptr<GlContext> context_;

    DrawBindings bound_;
    std::array<D3D10_VIEWPORT, kViewports> viewports_{};

    bool merging_ = true;
    bool flushing_ = false;
    UniformShadow uniforms_;
    HeldRun run_;
    HeldHalf half_;
    std::vector<GLuint> rangeIndices_;  // DrawRangesIndexed's, kept for its capacity

    // The VAO is looked up again only when the vertex input changes.
    InputLayout* appliedLayout_ = nullptr;
    std::array<VertexSlot, kVertexSlots> appliedSlots_{};
    VertexArrayCache::Entry* vertexArray_ = nullptr;
    uint64_t vertexArrayGeneration_ = 0;
    uint64_t appliedLayoutSerial_ = 0;
};

}  // namespace d3d10gl
