// A device that draws nothing and records everything: every binding, clear,
// draw and release lands in one CallLog in call order, and the device keeps
// what is currently bound so tests can ask what a drawable left behind.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "tests/support/call_log.h"

namespace fakes {

// Backs a buffer with ordinary memory. Map hands out a pointer into storage itself, so whatever
// the code under test writes there can still be read through As after Unmap.
class FakeBuffer : public Child<ID3D10Buffer> {
public:
    // Only ByteWidth is filled in here, so a buffer made directly has an otherwise zeroed
    // description. CreateBuffer replaces desc with the caller's whole one. The storage starts as
    // zero bytes.
    FakeBuffer(CallLog* log, UINT bytes) : Child(log), storage(bytes) { desc.ByteWidth = bytes; }

    // The call is logged and counted before success is decided, so a failed Map also shows up in
    // the log and in maps.
    HRESULT Map(D3D10_MAP type, UINT flags, void** data) override {
        // The log may be null here, which lets a buffer stand alone without a CallLog.
        if (log) log->Add({"Map", this, static_cast<UINT>(type), flags});
        ++maps;
        lastMapType = type;
        // A buffer of zero bytes fails as well, because data() of an empty vector need not point
        // at anything writable.
        if (failMap || storage.empty()) {
            *data = nullptr;
            return E_FAIL;
        }
        *data = storage.data();
        return S_OK;
    }
    void Unmap() override {
        if (log) log->Add({"Unmap", this});
        ++unmaps;
    }
    void GetDesc(D3D10_BUFFER_DESC* out) override { *out = desc; }
    void GetType(D3D10_RESOURCE_DIMENSION* dimension) override { *dimension = D3D10_RESOURCE_DIMENSION_BUFFER; }

    // Reads the storage in place as an array of T, without a copy or a size check. The index must
    // stay below storage.size() / sizeof(T): a 64-byte buffer holds four 16-byte elements.
    template <class T>
    const T* As() const {
        return reinterpret_cast<const T*>(storage.data());
    }

    D3D10_BUFFER_DESC desc = {};
    std::vector<unsigned char> storage;
    // Stays in force until the test clears it, unlike the device's rasterizerFailures, which
    // counts itself down.
    bool failMap = false;
    int maps = 0;
    int unmaps = 0;
    // Means something only once maps is above zero, since the starting value is itself a valid map
    // type.
    D3D10_MAP lastMapType = D3D10_MAP_READ;
};

// Keeps the description it was created with, so a test can check which blend settings were asked
// for, through GetDesc or desc directly.
class FakeBlendState : public Child<ID3D10BlendState> {
public:
    using Child::Child;
    void GetDesc(D3D10_BLEND_DESC* out) override { *out = desc; }
    D3D10_BLEND_DESC desc = {};
};

class FakeRasterizerState : public Child<ID3D10RasterizerState> {
public:
    using Child::Child;
    void GetDesc(D3D10_RASTERIZER_DESC* out) override { *out = desc; }
    D3D10_RASTERIZER_DESC desc = {};
};

class FakeInputLayout : public Child<ID3D10InputLayout> {
public:
    using Child::Child;
};

// One template serves the three view kinds, as they differ only in their interface. A view has no
// texture behind it and GetResource yields null, so it serves as a pointer to bind, clear and
// compare.
template <class View>
class FakeView : public Child<View> {
public:
    using Child<View>::Child;
    void GetResource(ID3D10Resource** resource) override { *resource = nullptr; }
};
using FakeShaderResourceView = FakeView<ID3D10ShaderResourceView>;
using FakeRenderTargetView = FakeView<ID3D10RenderTargetView>;
using FakeDepthStencilView = FakeView<ID3D10DepthStencilView>;

class FakeSwapChain : public Counted<IDXGISwapChain> {
public:
    using Counted::Counted;
    HRESULT Present(UINT syncInterval, UINT flags) override {
        if (log) log->Add({"Present", this, syncInterval, flags});
        return S_OK;
    }
    // There is no back buffer to hand out. The out pointer is nulled before failing, so the caller
    // is not left with an uninitialised one.
    HRESULT GetBuffer(UINT, REFIID, void** surface) override {
        *surface = nullptr;
        return E_FAIL;
    }
    // Succeeds with a zeroed description, so sizes and format read as 0.
    HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) override {
        *desc = {};
        return S_OK;
    }
};

// The creators keep each double in a vector below and hand out a raw pointer to it. The binding
// calls log first and then overwrite the matching current-state member, which the getters and the
// tests read.
class RecordingDevice : public Counted<ID3D10Device> {
public:
    // The log must not be null: the device's own methods use it unchecked, unlike FakeBuffer.
    explicit RecordingDevice(CallLog* log) : Counted(log) {}

    // Creation: each call makes a double the device keeps.
    HRESULT CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial,
                         ID3D10Buffer** out) override {
        auto buffer = std::make_unique<FakeBuffer>(log, desc->ByteWidth);
        buffer->desc = *desc;
        // Copies ByteWidth bytes, so the initial data must be at least that long. Without initial
        // data the buffer stays zeroed.
        if (initial && initial->pSysMem) std::memcpy(buffer->storage.data(), initial->pSysMem, desc->ByteWidth);
        *out = buffer.get();
        // The raw pointer is taken before this move, which leaves the local empty. The buffer
        // itself stays at its address when the vector grows, so pointers given out earlier remain
        // valid.
        buffers.push_back(std::move(buffer));
        return S_OK;
    }
    // Textures and views cannot be made through this device. A test that needs a view has to
    // construct one of the view doubles itself.
    HRESULT CreateTexture2D(const D3D10_TEXTURE2D_DESC*, const D3D10_SUBRESOURCE_DATA*,
                            ID3D10Texture2D** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT CreateShaderResourceView(ID3D10Resource*, const D3D10_SHADER_RESOURCE_VIEW_DESC*,
                                     ID3D10ShaderResourceView** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT CreateRenderTargetView(ID3D10Resource*, const D3D10_RENDER_TARGET_VIEW_DESC*,
                                   ID3D10RenderTargetView** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT CreateDepthStencilView(ID3D10Resource*, const D3D10_DEPTH_STENCIL_VIEW_DESC*,
                                   ID3D10DepthStencilView** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    // The elements and shader bytecode are ignored, so a layout that would not match its shader is
    // accepted too.
    HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC*, UINT, const void*, SIZE_T,
                              ID3D10InputLayout** out) override {
        layouts.push_back(std::make_unique<FakeInputLayout>(log));
        *out = layouts.back().get();
        return S_OK;
    }
    HRESULT CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** out) override {
        auto state = std::make_unique<FakeBlendState>(log);
        state->desc = *desc;
        *out = state.get();
        blendStates.push_back(std::move(state));
        return S_OK;
    }
    HRESULT CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, ID3D10RasterizerState** out) override {
        // With rasterizerFailures at 1, the first call returns E_FAIL and the second succeeds. A
        // failed call stores nothing, so rasterizerStates holds the successes alone.
        if (rasterizerFailures > 0) {
            --rasterizerFailures;
            *out = nullptr;
            return E_FAIL;
        }
        auto state = std::make_unique<FakeRasterizerState>(log);
        state->desc = *desc;
        *out = state.get();
        rasterizerStates.push_back(std::move(state));
        return S_OK;
    }

    // Binding: recorded, and kept as the current state.
    void OMSetRenderTargets(UINT, ID3D10RenderTargetView* const*, ID3D10DepthStencilView*) override {
        // Only the fact of the call is logged, not which views were passed.
        log->Add({"OMSetRenderTargets"});
    }
    void OMGetRenderTargets(UINT, ID3D10RenderTargetView**, ID3D10DepthStencilView**) override {}
    void RSSetViewports(UINT, const D3D10_VIEWPORT*) override { log->Add({"RSSetViewports"}); }
    void RSGetViewports(UINT* count, D3D10_VIEWPORT*) override { *count = 0; }
    void IASetInputLayout(ID3D10InputLayout* layout) override {
        log->Add({"IASetInputLayout", layout});
        inputLayout = layout;
    }
    void IAGetInputLayout(ID3D10InputLayout** layout) override { *layout = inputLayout; }
    void IASetVertexBuffers(UINT startSlot, UINT count, ID3D10Buffer* const* buffers, const UINT* strides,
                            const UINT* offsets) override {
        // Logs the first buffer, stride and offset of the call. With a count of 0 the arrays are
        // not read, so they may be null.
        log->Add({"IASetVertexBuffers", count ? buffers[0] : nullptr, count ? strides[0] : 0, count ? offsets[0] : 0});
        // Only slot 0 is tracked: a bind starting at slot 1 is logged but leaves vertexBuffer as
        // it was, and so does a count of 0.
        if (startSlot == 0 && count > 0) {
            vertexBuffer = buffers[0];
            vertexStride = strides[0];
            vertexOffset = offsets[0];
        }
    }
    void IAGetVertexBuffers(UINT, UINT, ID3D10Buffer**, UINT*, UINT*) override {}
    void IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT format, UINT offset) override {
        log->Add({"IASetIndexBuffer", buffer, static_cast<UINT>(format), offset});
        indexBuffer = buffer;
        indexFormat = format;
    }
    void IAGetIndexBuffer(ID3D10Buffer** buffer, DXGI_FORMAT* format, UINT* offset) override {
        *buffer = indexBuffer;
        *format = indexFormat;
        *offset = 0;
    }
    void IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY value) override {
        log->Add({"IASetPrimitiveTopology", nullptr, static_cast<UINT>(value)});
        topology = value;
    }
    void IAGetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY* value) override { *value = topology; }
    void OMSetBlendState(ID3D10BlendState* state, const FLOAT factor[4], UINT sampleMask) override {
        Call call{"OMSetBlendState", state, 0, sampleMask};
        // Direct3D 10 allows a null factor, so hasFactor is what tells a call without one from a
        // call passing explicit values.
        if (factor) {
            std::memcpy(call.factor, factor, sizeof(call.factor));
            call.hasFactor = true;
        }
        log->Add(call);
        blendState = state;
        hasBlendFactor = call.hasFactor;
        std::memcpy(blendFactor, call.factor, sizeof(blendFactor));
        // The parameter hides the member of the same name; without this-> it would be assigned to
        // itself.
        this->sampleMask = sampleMask;
    }
    void OMGetBlendState(ID3D10BlendState** state, FLOAT factor[4], UINT* mask) override {
        *state = blendState;
        // The size comes from the member array. The factor parameter is really a pointer, and its
        // sizeof would be the pointer's size.
        std::memcpy(factor, blendFactor, sizeof(blendFactor));
        *mask = sampleMask;
    }
    void RSSetState(ID3D10RasterizerState* state) override {
        log->Add({"RSSetState", state});
        rasterizerState = state;
    }
    void RSGetState(ID3D10RasterizerState** state) override { *state = rasterizerState; }
    void PSSetShaderResources(UINT, UINT, ID3D10ShaderResourceView* const*) override {}

    void ClearRenderTargetView(ID3D10RenderTargetView* view, const FLOAT colour[4]) override {
        Call call{"ClearRenderTargetView", view};
        std::memcpy(call.factor, colour, sizeof(call.factor));
        call.hasFactor = true;
        log->Add(call);
    }
    void ClearDepthStencilView(ID3D10DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) override {
        Call call{"ClearDepthStencilView", view, flags, stencil};
        // Flags and stencil fill the two integer places of a Call, so the depth travels in
        // factor[0]. hasFactor is not set for it.
        call.factor[0] = depth;
        log->Add(call);
    }
    void Draw(UINT vertexCount, UINT startVertex) override { log->Add({"Draw", nullptr, vertexCount, startVertex}); }
    void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) override {
        Call call{"DrawIndexed", nullptr, indexCount, startIndex};
        // The base vertex is signed and the integer places are taken, so it goes into factor[0]:
        // -4 is read back as -4.0f. A float holds whole numbers exactly up to 2^24.
        call.factor[0] = static_cast<FLOAT>(baseVertex);
        log->Add(call);
    }
    void ClearState() override {
        log->Add({"ClearState", this});
        // The bound objects read as null from here on, so a test can tell that a drawable's state
        // was dropped.
        blendState = nullptr;
        rasterizerState = nullptr;
        inputLayout = nullptr;
        vertexBuffer = indexBuffer = nullptr;
    }

    // Current bindings.
    ID3D10BlendState* blendState = nullptr;
    FLOAT blendFactor[4] = {0, 0, 0, 0};
    // Describes the latest OMSetBlendState: a later call with a null factor turns it false again.
    bool hasBlendFactor = false;
    UINT sampleMask = 0;
    ID3D10RasterizerState* rasterizerState = nullptr;
    ID3D10InputLayout* inputLayout = nullptr;
    ID3D10Buffer* vertexBuffer = nullptr;
    UINT vertexStride = 0;
    UINT vertexOffset = 0;
    ID3D10Buffer* indexBuffer = nullptr;
    DXGI_FORMAT indexFormat = DXGI_FORMAT_UNKNOWN;
    D3D10_PRIMITIVE_TOPOLOGY topology = D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED;

    // Failure injection: the next this many CreateRasterizerState calls fail.
    int rasterizerFailures = 0;

    // These vectors own the doubles until the device is destroyed, in creation order, so
    // buffers[0] is the first one created. The current bindings above only borrow.
    std::vector<std::unique_ptr<FakeBuffer>> buffers;
    std::vector<std::unique_ptr<FakeInputLayout>> layouts;
    std::vector<std::unique_ptr<FakeBlendState>> blendStates;
    std::vector<std::unique_ptr<FakeRasterizerState>> rasterizerStates;
};

}  // namespace fakes
