#include "d3d10/device.h"

#include <algorithm>

namespace d3d10gl {

namespace {

template <class T, class Interface>
T* Ours(Interface* object, const std::shared_ptr<GlContext>& context) {
    T* ours = dynamic_cast<T*>(object);
    return ours != nullptr && ours->SharedContext() == context ? ours : nullptr;
}

template <class T>
void Hand(T* object, T** out) {
    if (out == nullptr) return;
    if (object != nullptr) object->AddRef();
    *out = object;
}

}  // namespace

Device::Device(std::shared_ptr<GlContext> context) : context_(std::move(context)) { context_->device = this; }

Device::~Device() {
    ClearState();
    context_->device = nullptr;
}

HRESULT Device::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown) {
        *object = static_cast<ID3D10Device*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Device::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

// ---- Creation ---------------------------------------------------------------

HRESULT Device::CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                             ID3D10Buffer** buffer) {
    return Buffer::Create(context_, desc, initialData, buffer);
}

HRESULT Device::CreateTexture2D(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                                ID3D10Texture2D** texture) {
    if (texture == nullptr) return E_INVALIDARG;
    Texture2D* made = nullptr;
    HRESULT result = Texture2D::Create(context_, desc, initialData, &made);
    *texture = made;
    return result;
}

HRESULT Device::CreateShaderResourceView(ID3D10Resource* resource, const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                         ID3D10ShaderResourceView** view) {
    return d3d10gl::CreateShaderResourceView(context_, resource, desc, view);
}

HRESULT Device::CreateRenderTargetView(ID3D10Resource* resource, const D3D10_RENDER_TARGET_VIEW_DESC* desc,
                                       ID3D10RenderTargetView** view) {
    return d3d10gl::CreateRenderTargetView(context_, resource, desc, view);
}

HRESULT Device::CreateDepthStencilView(ID3D10Resource* resource, const D3D10_DEPTH_STENCIL_VIEW_DESC* desc,
                                       ID3D10DepthStencilView** view) {
    return d3d10gl::CreateDepthStencilView(context_, resource, desc, view);
}

HRESULT Device::CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT elementCount,
                                  const void* shaderBytecodeWithInputSignature, SIZE_T bytecodeLength,
                                  ID3D10InputLayout** layout) {
    if (layout == nullptr) return E_INVALIDARG;
    *layout = nullptr;
    std::vector<VertexAttrib> attribs;
    HRESULT result =
        ResolveInputLayout(elements, elementCount, shaderBytecodeWithInputSignature, bytecodeLength, &attribs);
    if (FAILED(result)) return result;
    *layout = new InputLayout(context_, std::move(attribs));
    return S_OK;
}

HRESULT Device::CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** state) {
    return BlendState::Create(context_, desc, state);
}

HRESULT Device::CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, ID3D10RasterizerState** state) {
    return RasterizerState::Create(context_, desc, state);
}

// ---- Binding (recorded only; draws apply) -----------------------------------

void Device::OMSetRenderTargets(UINT viewCount, ID3D10RenderTargetView* const* renderTargets,
                                ID3D10DepthStencilView* depthStencil) {
    if (viewCount > kTargets || (viewCount > 0 && renderTargets == nullptr)) return;
    for (UINT i = 0; i < kTargets; ++i)
        Rebind(renderTargets_[i], i < viewCount ? Ours<RenderTargetView>(renderTargets[i], context_) : nullptr);
    renderTargetCount_ = viewCount;
    Rebind(depthStencil_, Ours<DepthStencilView>(depthStencil, context_));
}

void Device::OMGetRenderTargets(UINT viewCount, ID3D10RenderTargetView** renderTargets,
                                ID3D10DepthStencilView** depthStencil) {
    if (renderTargets != nullptr)
        for (UINT i = 0; i < viewCount; ++i)
            Hand<ID3D10RenderTargetView>(i < kTargets ? renderTargets_[i] : nullptr, &renderTargets[i]);
    Hand<ID3D10DepthStencilView>(depthStencil_, depthStencil);
}

void Device::RSSetViewports(UINT count, const D3D10_VIEWPORT* viewports) {
    if (count > kViewports || (count > 0 && viewports == nullptr)) return;
    std::copy(viewports, viewports + count, viewports_.begin());
    viewportCount_ = count;
}

void Device::RSGetViewports(UINT* count, D3D10_VIEWPORT* viewports) {
    if (count == nullptr) return;
    if (viewports == nullptr) {
        *count = viewportCount_;
        return;
    }
    for (UINT i = 0; i < *count; ++i) viewports[i] = i < viewportCount_ ? viewports_[i] : D3D10_VIEWPORT{};
}

void Device::IASetInputLayout(ID3D10InputLayout* layout) {
    InputLayout* ours = Ours<InputLayout>(layout, context_);
    if (ours == inputLayout_) return;
    Rebind(inputLayout_, ours);
    vertexInputChanged_ = true;
}

void Device::IAGetInputLayout(ID3D10InputLayout** layout) { Hand<ID3D10InputLayout>(inputLayout_, layout); }

void Device::IASetVertexBuffers(UINT startSlot, UINT bufferCount, ID3D10Buffer* const* buffers, const UINT* strides,
                                const UINT* offsets) {
    if (startSlot >= kVertexSlots || bufferCount > kVertexSlots - startSlot) return;
    for (UINT i = 0; i < bufferCount; ++i) {
        VertexBinding& binding = vertexBuffers_[startSlot + i];
        Buffer* buffer = buffers != nullptr ? Ours<Buffer>(buffers[i], context_) : nullptr;
        UINT stride = strides != nullptr ? strides[i] : 0;
        UINT offset = offsets != nullptr ? offsets[i] : 0;
        if (binding.buffer == buffer && binding.stride == stride && binding.offset == offset) continue;
        Rebind(binding.buffer, buffer);
        binding.stride = stride;
        binding.offset = offset;
        vertexInputChanged_ = true;
    }
}

void Device::IAGetVertexBuffers(UINT startSlot, UINT bufferCount, ID3D10Buffer** buffers, UINT* strides,
                                UINT* offsets) {
    for (UINT i = 0; i < bufferCount; ++i) {
        UINT slot = startSlot + i;
        const VertexBinding empty;
        const VertexBinding& binding = slot < kVertexSlots ? vertexBuffers_[slot] : empty;
        if (buffers != nullptr) Hand<ID3D10Buffer>(binding.buffer, &buffers[i]);
        if (strides != nullptr) strides[i] = binding.stride;
        if (offsets != nullptr) offsets[i] = binding.offset;
    }
}

void Device::IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT format, UINT offset) {
    Rebind(indexBuffer_, Ours<Buffer>(buffer, context_));
    indexFormat_ = format;
    indexOffset_ = offset;
}

void Device::IAGetIndexBuffer(ID3D10Buffer** buffer, DXGI_FORMAT* format, UINT* offset) {
    Hand<ID3D10Buffer>(indexBuffer_, buffer);
    if (format != nullptr) *format = indexFormat_;
    if (offset != nullptr) *offset = indexOffset_;
}

void Device::IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY topology) { topology_ = topology; }

void Device::IAGetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY* topology) {
    if (topology != nullptr) *topology = topology_;
}

void Device::OMSetBlendState(ID3D10BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) {
    if (state != blendState_) Rebind(blendState_, Ours<BlendState>(state, context_));
    if (blendFactor != nullptr)
        blendFactor_ = {blendFactor[0], blendFactor[1], blendFactor[2], blendFactor[3]};
    else
        blendFactor_ = {1.0f, 1.0f, 1.0f, 1.0f};
    sampleMask_ = sampleMask;
}

void Device::OMGetBlendState(ID3D10BlendState** state, FLOAT blendFactor[4], UINT* sampleMask) {
    Hand<ID3D10BlendState>(blendState_, state);
    if (blendFactor != nullptr) std::copy(blendFactor_.begin(), blendFactor_.end(), blendFactor);
    if (sampleMask != nullptr) *sampleMask = sampleMask_;
}

void Device::RSSetState(ID3D10RasterizerState* state) {
    if (state != rasterizerState_) Rebind(rasterizerState_, Ours<RasterizerState>(state, context_));
}

void Device::RSGetState(ID3D10RasterizerState** state) { Hand<ID3D10RasterizerState>(rasterizerState_, state); }

void Device::PSSetShaderResources(UINT startSlot, UINT viewCount, ID3D10ShaderResourceView* const* views) {
    for (UINT i = 0; i < viewCount; ++i) {
        UINT unit = startSlot + i;
        if (unit >= kTextureUnits) break;
        Rebind(textures_[unit].view, views != nullptr ? Ours<ShaderResourceView>(views[i], context_) : nullptr);
        textureUnitsUsed_ = std::max(textureUnitsUsed_, static_cast<int>(unit) + 1);
    }
}

void Device::ClearState() {
    for (RenderTargetView*& view : renderTargets_) Rebind(view, static_cast<RenderTargetView*>(nullptr));
    renderTargetCount_ = 0;
    Rebind(depthStencil_, static_cast<DepthStencilView*>(nullptr));
    viewportCount_ = 0;
    Rebind(inputLayout_, static_cast<InputLayout*>(nullptr));
    for (VertexBinding& binding : vertexBuffers_) {
        Rebind(binding.buffer, static_cast<Buffer*>(nullptr));
        binding.stride = binding.offset = 0;
    }
    Rebind(indexBuffer_, static_cast<Buffer*>(nullptr));
    indexFormat_ = DXGI_FORMAT_UNKNOWN;
    indexOffset_ = 0;
    topology_ = D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED;
    Rebind(blendState_, static_cast<BlendState*>(nullptr));
    blendFactor_ = {1.0f, 1.0f, 1.0f, 1.0f};
    sampleMask_ = D3D10_DEFAULT_SAMPLE_MASK;
    Rebind(rasterizerState_, static_cast<RasterizerState*>(nullptr));
    for (TextureBinding& texture : textures_) {
        Rebind(texture.view, static_cast<ShaderResourceView*>(nullptr));
        texture.sampler = 0;
    }
    uniformBuffers_.fill(0);
    program_ = ProgramBinding{};
    vertexInputChanged_ = true;
}

// ---- The effect layer's side ------------------------------------------------

void Device::SetProgram(const ProgramBinding* program) { program_ = program != nullptr ? *program : ProgramBinding{}; }

void Device::SetUniformBuffer(uint32_t bindingPoint, uint32_t glBuffer) {
    if (bindingPoint >= kUniformBindings) return;
    uniformBuffers_[bindingPoint] = glBuffer;
    uniformBindingsUsed_ = std::max(uniformBindingsUsed_, static_cast<int>(bindingPoint) + 1);
}

void Device::SetTexture(uint32_t unit, ID3D10ShaderResourceView* view, uint32_t glSampler) {
    if (unit >= kTextureUnits) return;
    Rebind(textures_[unit].view, Ours<ShaderResourceView>(view, context_));
    textures_[unit].sampler = glSampler;
    textureUnitsUsed_ = std::max(textureUnitsUsed_, static_cast<int>(unit) + 1);
}

void Device::UploadUniformBuffer(uint32_t glBuffer, const void* data, size_t size) {
    if (glBuffer == 0 || !context_->Use()) return;
    context_->cache.BindCopyWriteBuffer(glBuffer);
    GL_CALL(&context_->counters,
            glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(size), data, GL_STREAM_DRAW));
    ++context_->counters.bufferUploads;
}

void Device::ForgetGlState() {
    context_->ForgetState();
    vertexInputChanged_ = true;
}

}  // namespace d3d10gl
