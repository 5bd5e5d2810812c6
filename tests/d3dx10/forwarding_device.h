// A test device: forwards every call to an inner device (or, without one,
// creates nothing), so a test can make one call fail or watch it. Not a GL
// device: the effect layer compiles and reflects for it but binds nothing.
#pragma once

#include <atomic>

#include "d3d10/d3d10.h"

// Keeps a reference count of its own, apart from the inner device's, and deletes itself when that
// reaches zero. Creation calls return the inner device's result, or E_NOTIMPL without one; the
// calls that return nothing become no-ops. CreateRasterizerState is the one call that a test can
// count and make fail.
class ForwardingDevice : public ID3D10Device {
public:
    // Takes a reference of its own on the inner device, so the caller keeps its reference and may
    // release it while this object lives. Null is allowed and selects the mode in which nothing is
    // created.
    explicit ForwardingDevice(ID3D10Device* inner = nullptr) : inner_(inner) {
        if (inner_) inner_->AddRef();
    }

    // While this is true, CreateRasterizerState fails before it reaches the inner device. A test
    // may switch it at any point between calls.
    bool failRasterizerStates = false;
    // Counts every attempt, including those made to fail and those with no inner device. It is a
    // plain int, so unlike the reference count it must not be changed from several threads at
    // once.
    int rasterizerStateCalls = 0;
    // Lets a test check for leaked or surplus references: a new device reads 1, and should read 1
    // again once its users have let go.
    ULONG References() const { return refs_; }

    // Clears the result before looking at the id, so a refused query leaves the caller with null
    // and not an old pointer.
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        // Only IUnknown is answered. A query for ID3D10Device or any other interface is refused
        // and is not passed to the inner device.
        if (!(riid == IID_IUnknown)) return E_NOINTERFACE;
        // The returned pointer carries its own reference, which the caller must release.
        AddRef();
        *object = static_cast<IUnknown*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    // The new count is kept in a local because refs_ no longer exists after the delete. The object
    // must therefore come from new, and nothing may touch it after the last release.
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // Without an inner device the output pointer is not written, here and in the creation methods
    // below, so callers must go by the result code.
    HRESULT CreateBuffer(const D3D10_BUFFER_DESC* d, const D3D10_SUBRESOURCE_DATA* i, ID3D10Buffer** b) override {
        return inner_ ? inner_->CreateBuffer(d, i, b) : E_NOTIMPL;
    }
    HRESULT CreateTexture2D(const D3D10_TEXTURE2D_DESC* d, const D3D10_SUBRESOURCE_DATA* i,
                            ID3D10Texture2D** t) override {
        return inner_ ? inner_->CreateTexture2D(d, i, t) : E_NOTIMPL;
    }
    HRESULT CreateShaderResourceView(ID3D10Resource* r, const D3D10_SHADER_RESOURCE_VIEW_DESC* d,
                                     ID3D10ShaderResourceView** v) override {
        return inner_ ? inner_->CreateShaderResourceView(r, d, v) : E_NOTIMPL;
    }
    HRESULT CreateRenderTargetView(ID3D10Resource* r, const D3D10_RENDER_TARGET_VIEW_DESC* d,
                                   ID3D10RenderTargetView** v) override {
        return inner_ ? inner_->CreateRenderTargetView(r, d, v) : E_NOTIMPL;
    }
    HRESULT CreateDepthStencilView(ID3D10Resource* r, const D3D10_DEPTH_STENCIL_VIEW_DESC* d,
                                   ID3D10DepthStencilView** v) override {
        return inner_ ? inner_->CreateDepthStencilView(r, d, v) : E_NOTIMPL;
    }
    HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* e, UINT n, const void* s, SIZE_T size,
                              ID3D10InputLayout** l) override {
        return inner_ ? inner_->CreateInputLayout(e, n, s, size, l) : E_NOTIMPL;
    }
    HRESULT CreateBlendState(const D3D10_BLEND_DESC* d, ID3D10BlendState** s) override {
        return inner_ ? inner_->CreateBlendState(d, s) : E_NOTIMPL;
    }
    // Counts first, then applies the forced failure, then forwards. A forced failure sets the
    // output to null, as a caller that releases it unconditionally would otherwise act on an old
    // value.
    HRESULT CreateRasterizerState(const D3D10_RASTERIZER_DESC* d, ID3D10RasterizerState** s) override {
        ++rasterizerStateCalls;
        if (failRasterizerStates) {
            if (s) *s = nullptr;
            return E_OUTOFMEMORY;
        }
        return inner_ ? inner_->CreateRasterizerState(d, s) : E_NOTIMPL;
    }

    void OMSetRenderTargets(UINT n, ID3D10RenderTargetView* const* r, ID3D10DepthStencilView* d) override {
        if (inner_) inner_->OMSetRenderTargets(n, r, d);
    }
    // Without an inner device this and the other getters leave their outputs as they were, so a
    // caller that reads them must set them beforehand.
    void OMGetRenderTargets(UINT n, ID3D10RenderTargetView** r, ID3D10DepthStencilView** d) override {
        if (inner_) inner_->OMGetRenderTargets(n, r, d);
    }
    void RSSetViewports(UINT n, const D3D10_VIEWPORT* v) override {
        if (inner_) inner_->RSSetViewports(n, v);
    }
    void RSGetViewports(UINT* n, D3D10_VIEWPORT* v) override {
        if (inner_) inner_->RSGetViewports(n, v);
    }
    void IASetInputLayout(ID3D10InputLayout* l) override {
        if (inner_) inner_->IASetInputLayout(l);
    }
    void IAGetInputLayout(ID3D10InputLayout** l) override {
        if (inner_) inner_->IAGetInputLayout(l);
    }
    void IASetVertexBuffers(UINT s, UINT n, ID3D10Buffer* const* b, const UINT* st, const UINT* o) override {
        if (inner_) inner_->IASetVertexBuffers(s, n, b, st, o);
    }
    void IAGetVertexBuffers(UINT s, UINT n, ID3D10Buffer** b, UINT* st, UINT* o) override {
        if (inner_) inner_->IAGetVertexBuffers(s, n, b, st, o);
    }
    void IASetIndexBuffer(ID3D10Buffer* b, DXGI_FORMAT f, UINT o) override {
        if (inner_) inner_->IASetIndexBuffer(b, f, o);
    }
    void IAGetIndexBuffer(ID3D10Buffer** b, DXGI_FORMAT* f, UINT* o) override {
        if (inner_) inner_->IAGetIndexBuffer(b, f, o);
    }
    void IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY t) override {
        if (inner_) inner_->IASetPrimitiveTopology(t);
    }
    void IAGetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY* t) override {
        if (inner_) inner_->IAGetPrimitiveTopology(t);
    }
    void OMSetBlendState(ID3D10BlendState* s, const FLOAT f[4], UINT m) override {
        if (inner_) inner_->OMSetBlendState(s, f, m);
    }
    void OMGetBlendState(ID3D10BlendState** s, FLOAT f[4], UINT* m) override {
        if (inner_) inner_->OMGetBlendState(s, f, m);
    }
    void RSSetState(ID3D10RasterizerState* s) override {
        if (inner_) inner_->RSSetState(s);
    }
    void RSGetState(ID3D10RasterizerState** s) override {
        if (inner_) inner_->RSGetState(s);
    }
    void PSSetShaderResources(UINT s, UINT n, ID3D10ShaderResourceView* const* v) override {
        if (inner_) inner_->PSSetShaderResources(s, n, v);
    }
    void ClearRenderTargetView(ID3D10RenderTargetView* v, const FLOAT c[4]) override {
        if (inner_) inner_->ClearRenderTargetView(v, c);
    }
    void ClearDepthStencilView(ID3D10DepthStencilView* v, UINT f, FLOAT d, UINT8 s) override {
        if (inner_) inner_->ClearDepthStencilView(v, f, d, s);
    }
    void Draw(UINT n, UINT s) override {
        if (inner_) inner_->Draw(n, s);
    }
    void DrawIndexed(UINT n, UINT s, INT b) override {
        if (inner_) inner_->DrawIndexed(n, s, b);
    }
    // Resets only the inner device's state; the failure flag and the call counter here keep their
    // values.
    void ClearState() override {
        if (inner_) inner_->ClearState();
    }

protected:
    // Gives back the reference taken in the constructor. Being protected, it stops outside code
    // from deleting the device directly or putting it on the stack, which leaves Release as the
    // way to end it.
    ~ForwardingDevice() override {
        if (inner_) inner_->Release();
    }

private:
    // Starts at one for whoever creates the device, who must match it with one Release. It is
    // atomic so that references may be taken and dropped on different threads.
    std::atomic<ULONG> refs_{1};
    // Set once in the constructor and held by reference count; it may be null, so each use checks
    // it.
    ID3D10Device* inner_;
};
