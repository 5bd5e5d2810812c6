/*
 * Keeps what the application and the effect layer bind in bound_, and creates objects on the
 * shared context. Setters pass interface pointers through Ours or Bindable, so the objects in
 * bound_ belong to this context; getters hand out what was recorded with a reference added.
 * Uniform data takes its own path: with merging on, uniforms_ keeps the bytes until a draw reads
 * them. Draws may be held back, so new uniform bytes, reading or resetting the counters and
 * switching the merging mode flush them first.
 */
#include "d3d10/device.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace d3d10gl {

namespace {

// Gives null for null, for an object of some other class and for one made on another context. A
// setter handed such an object therefore clears the slot rather than keeping the old binding.
template <class T, class Interface>
T* Ours(Interface* object, const std::shared_ptr<GlContext>& context) {
    T* ours = dynamic_cast<T*>(object);
    return ours != nullptr && ours->SharedContext() == context ? ours : nullptr;
}

// A staging buffer has no place in the pipeline: binding it binds nothing.
Buffer* Bindable(ID3D10Buffer* buffer, const std::shared_ptr<GlContext>& context) {
    Buffer* ours = Ours<Buffer>(buffer, context);
    return ours != nullptr && ours->Name() != 0 ? ours : nullptr;
}

// Getters return through this: the caller owns the added reference and must Release it. Whatever
// *out held before is overwritten, not released. Callers name the interface type because the
// bindings are stored as concrete classes.
template <class T>
void Hand(T* object, T** out) {
    if (out == nullptr) return;
    if (object != nullptr) object->AddRef();
    *out = object;
}

}  // namespace

Device::Device(std::shared_ptr<GlContext> context) : context_(std::move(context)) {
    context_->AttachDevice(this, this);
    // Only the exact value 0 turns merging off; unset, empty or any other text leaves it on.
    const char* merging = std::getenv("SHOW_DRAW_MERGING");
    merging_ = !(merging != nullptr && std::strcmp(merging, "0") == 0);
}

// Held draws go out and the bindings are dropped while the context still knows this device;
// detaching comes last.
Device::~Device() {
    FlushDraws();
    ClearState();
    context_->AttachDevice(nullptr, nullptr);
}

// ---- Creation ---------------------------------------------------------------

HRESULT Device::CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                             ID3D10Buffer** buffer) {
    return Buffer::Create(context_, desc, initialData, buffer);
}

HRESULT Device::CreateTexture2D(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                                ID3D10Texture2D** texture) {
    if (texture == nullptr) return E_INVALIDARG;
    // Create fills a Texture2D pointer, which then has to be converted to the interface pointer.
    // It starts null, so the caller gets null if Create fails without setting it.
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
    int position = -1;
    HRESULT result = ResolveInputLayout(elements, elementCount, shaderBytecodeWithInputSignature, bytecodeLength,
                                        &attribs, &position);
    if (FAILED(result)) return result;
    *layout = new InputLayout(context_, std::move(attribs), position);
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
    // Runs over every target, not just viewCount: binding one view after two clears the second. A
    // call refused above changes nothing.
    for (UINT i = 0; i < kTargets; ++i)
        Rebind(bound_.renderTargets[i], i < viewCount ? Ours<RenderTargetView>(renderTargets[i], context_) : nullptr);
    bound_.renderTargetCount = viewCount;
    Rebind(bound_.depthStencil, Ours<DepthStencilView>(depthStencil, context_));
}

void Device::OMGetRenderTargets(UINT viewCount, ID3D10RenderTargetView** renderTargets,
                                ID3D10DepthStencilView** depthStencil) {
    if (renderTargets != nullptr)
        for (UINT i = 0; i < viewCount; ++i)
            Hand<ID3D10RenderTargetView>(i < kTargets ? bound_.renderTargets[i] : nullptr, &renderTargets[i]);
    Hand<ID3D10DepthStencilView>(bound_.depthStencil, depthStencil);
}

void Device::RSSetViewports(UINT count, const D3D10_VIEWPORT* viewports) {
    if (count > kViewports || (count > 0 && viewports == nullptr)) return;
    std::copy(viewports, viewports + count, viewports_.begin());
    bound_.viewportCount = count;
    // The bindings take a copy of the first viewport; the full list stays in viewports_ for
    // RSGetViewports.
    bound_.viewport = viewports_[0];
}

void Device::RSGetViewports(UINT* count, D3D10_VIEWPORT* viewports) {
    if (count == nullptr) return;
    if (viewports == nullptr) {
        *count = bound_.viewportCount;
        return;
    }
    // Here *count is the room the caller has: 4 with one viewport bound gives that one and three
    // zeroed.
    for (UINT i = 0; i < *count; ++i) viewports[i] = i < bound_.viewportCount ? viewports_[i] : D3D10_VIEWPORT{};
}

void Device::IASetInputLayout(ID3D10InputLayout* layout) {
    InputLayout* ours = Ours<InputLayout>(layout, context_);
    Rebind(bound_.inputLayout, ours);
}

void Device::IAGetInputLayout(ID3D10InputLayout** layout) { Hand<ID3D10InputLayout>(bound_.inputLayout, layout); }

void Device::IASetVertexBuffers(UINT startSlot, UINT bufferCount, ID3D10Buffer* const* buffers, const UINT* strides,
                                const UINT* offsets) {
    // Subtracting avoids an overflow: startSlot 1 with bufferCount 0xFFFFFFFF would add up to 0
    // and pass. The first test keeps the subtraction itself from wrapping.
    if (startSlot >= kVertexSlots || bufferCount > kVertexSlots - startSlot) return;
    for (UINT i = 0; i < bufferCount; ++i) {
        VertexBinding& binding = bound_.vertexBuffers[startSlot + i];
        // A null buffers array unbinds the range; null strides or offsets are taken as 0. Slots
        // outside the range keep their buffers, unlike the targets in OMSetRenderTargets.
        Buffer* buffer = buffers != nullptr ? Bindable(buffers[i], context_) : nullptr;
        UINT stride = strides != nullptr ? strides[i] : 0;
        UINT offset = offsets != nullptr ? offsets[i] : 0;
        if (binding.buffer == buffer && binding.stride == stride && binding.offset == offset) continue;
        Rebind(binding.buffer, buffer);
        binding.stride = stride;
        binding.offset = offset;
    }
}

void Device::IAGetVertexBuffers(UINT startSlot, UINT bufferCount, ID3D10Buffer** buffers, UINT* strides,
                                UINT* offsets) {
    for (UINT i = 0; i < bufferCount; ++i) {
        UINT slot = startSlot + i;
        const VertexBinding empty;
        // Slots past the last read as unbound, so the caller's arrays are filled for every entry
        // asked for.
        const VertexBinding& binding = slot < kVertexSlots ? bound_.vertexBuffers[slot] : empty;
        if (buffers != nullptr) Hand<ID3D10Buffer>(binding.buffer, &buffers[i]);
        if (strides != nullptr) strides[i] = binding.stride;
        if (offsets != nullptr) offsets[i] = binding.offset;
    }
}

void Device::IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT format, UINT offset) {
    Rebind(bound_.indexBuffer, Bindable(buffer, context_));
    bound_.indexFormat = format;
    bound_.indexOffset = offset;
}

void Device::IAGetIndexBuffer(ID3D10Buffer** buffer, DXGI_FORMAT* format, UINT* offset) {
    Hand<ID3D10Buffer>(bound_.indexBuffer, buffer);
    if (format != nullptr) *format = bound_.indexFormat;
    if (offset != nullptr) *offset = bound_.indexOffset;
}

void Device::IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY topology) { bound_.topology = topology; }

void Device::IAGetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY* topology) {
    if (topology != nullptr) *topology = bound_.topology;
}

void Device::OMSetBlendState(ID3D10BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) {
    // Setting the bound state again, null included, skips the cast and Rebind; the factor and mask
    // below are still taken.
    if (state != bound_.blendState) Rebind(bound_.blendState, Ours<BlendState>(state, context_));
    if (blendFactor != nullptr)
        bound_.blendFactor = {blendFactor[0], blendFactor[1], blendFactor[2], blendFactor[3]};
    else
        bound_.blendFactor = {1.0f, 1.0f, 1.0f, 1.0f};
    bound_.sampleMask = sampleMask;
}

void Device::OMGetBlendState(ID3D10BlendState** state, FLOAT blendFactor[4], UINT* sampleMask) {
    Hand<ID3D10BlendState>(bound_.blendState, state);
    if (blendFactor != nullptr) std::copy(bound_.blendFactor.begin(), bound_.blendFactor.end(), blendFactor);
    if (sampleMask != nullptr) *sampleMask = bound_.sampleMask;
}

void Device::RSSetState(ID3D10RasterizerState* state) {
    if (state != bound_.rasterizerState) Rebind(bound_.rasterizerState, Ours<RasterizerState>(state, context_));
}

void Device::RSGetState(ID3D10RasterizerState** state) { Hand<ID3D10RasterizerState>(bound_.rasterizerState, state); }

void Device::PSSetShaderResources(UINT startSlot, UINT viewCount, ID3D10ShaderResourceView* const* views) {
    for (UINT i = 0; i < viewCount; ++i) {
        UINT unit = startSlot + i;
        if (unit >= kTextureUnits) break;
        Rebind(bound_.textures[unit].view, views != nullptr ? Ours<ShaderResourceView>(views[i], context_) : nullptr);
        // A high-water mark, raised for null views as well: using unit 3 makes it at least 4, and
        // clearing that unit does not lower it, so a draw knows how far old textures may reach.
        bound_.textureUnitsUsed = std::max(bound_.textureUnitsUsed, static_cast<int>(unit) + 1);
    }
}

void Device::ClearState() {
    FlushDraws();
    // Every binding back to its default in one assignment. The units and
    // blocks ever used stay counted, so the next draw unbinds what they held.
    DrawBindings cleared;
    cleared.textureUnitsUsed = bound_.textureUnitsUsed;
    cleared.uniformBindingsUsed = bound_.uniformBindingsUsed;
    // The new bindings hold no objects, so a plain assignment is enough once Drop has let go of
    // the old ones.
    bound_.Drop();
    bound_ = cleared;
}

// ---- The effect layer's side ------------------------------------------------

void Device::SetProgram(const ProgramBinding* program) {
    // Copied, so the caller's ProgramBinding need not outlive the call; null records an empty one.
    bound_.program = program != nullptr ? *program : ProgramBinding{};
}

void Device::SetUniformBuffer(uint32_t bindingPoint, uint32_t glBuffer) {
    if (bindingPoint >= kUniformBindings) return;
    bound_.uniformBuffers[bindingPoint] = glBuffer;
    bound_.uniformBindingsUsed = std::max(bound_.uniformBindingsUsed, static_cast<int>(bindingPoint) + 1);
}

void Device::SetTexture(uint32_t unit, ID3D10ShaderResourceView* view, uint32_t glSampler) {
    if (unit >= kTextureUnits) return;
    Rebind(bound_.textures[unit].view, Ours<ShaderResourceView>(view, context_));
    bound_.textures[unit].sampler = glSampler;
    bound_.textureUnitsUsed = std::max(bound_.textureUnitsUsed, static_cast<int>(unit) + 1);
}

void Device::UploadUniformBuffer(uint32_t glBuffer, const void* data, size_t size) {
    if (glBuffer == 0 || !context_->Use()) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (merging_ && bytes != nullptr) {
        // When the buffer is already due to hold these bytes, neither a flush nor a GL call is
        // needed, and held draws can go on merging.
        if (uniforms_.Wants(glBuffer, bytes, size)) {
            ++context_->counters.uploadsSkipped;
            return;
        }
        // Held draws read the old bytes. The new ones reach GL with the
        // first draw that reads them (ApplyShaderInputs).
        FlushDraws();
        uniforms_.Want(glBuffer, bytes, size);
        return;
    }
    // Reached with merging off or without data. The contents change without passing through
    // uniforms_, so its record of this buffer has to go, or a later upload could be skipped
    // against bytes GL no longer holds.
    uniforms_.Forget(glBuffer);
    context_->cache.BindCopyWriteBuffer(glBuffer);
    GL_CALL(&context_->counters,
            glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(size), data, GL_STREAM_DRAW));
    ++context_->counters.bufferUploads;
}

// Held draws have not reached GL or its counters yet, so they are sent first. Reading is const
// while flushing changes the device, hence the const_cast.
const GlCounters& Device::Counters() const {
    const_cast<Device*>(this)->FlushDraws();
    return context_->counters;
}

void Device::ResetCounters() {
    // Flushed before the reset, or draws made earlier would be counted in the new period.
    FlushDraws();
    context_->counters = {};
}

void Device::SetDrawMerging(bool on) {
    // The order matters: held draws go out with the bytes they were recorded for, then bytes still
    // waiting are sent, and only then is uniforms_ emptied, since the unsent bytes are kept there.
    FlushDraws();
    // Unmerged, uniform buffers hold what was last uploaded to them.
    if (!on && context_->Use())
        uniforms_.ForEachUnsent(
            [this](GLuint buffer, const UniformShadow::Bytes& bytes) { SendUniformBytes(buffer, bytes); });
    uniforms_.Clear();
    merging_ = on;
}

void Device::SendUniformBytes(GLuint buffer, const std::vector<uint8_t>& bytes) {
    context_->cache.BindCopyWriteBuffer(buffer);
    GL_CALL(&context_->counters,
            glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STREAM_DRAW));
    ++context_->counters.bufferUploads;
    // Noted after the upload, so that uniforms_ counts these bytes as held by GL and no longer as
    // unsent.
    uniforms_.MarkHeld(buffer, bytes);
}

}  // namespace d3d10gl
