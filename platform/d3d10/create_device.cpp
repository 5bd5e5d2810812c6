/*
 * Builds the GL context, the device on it and the swap chain on the device, in that order, since
 * each is made from the one before. Arguments and the description are checked first, so a refused
 * call makes nothing. The caller's pointers are filled in once all three exist; a failure on the
 * way leaves them null.
 */
#include "d3d10/desc_checks.h"
#include "d3d10/device.h"
#include "d3d10/swap_chain.h"

using d3d10gl::Device;
using d3d10gl::GlContext;
using d3d10gl::SwapChain;

namespace {

HRESULT CheckSwapChainDesc(const DXGI_SWAP_CHAIN_DESC& desc) {
    if (desc.BufferDesc.Format != DXGI_FORMAT_R8G8B8A8_UNORM || desc.BufferCount == 0 || desc.BufferCount > 16)
        return E_INVALIDARG;
    if (desc.SwapEffect != DXGI_SWAP_EFFECT_DISCARD && desc.SwapEffect != DXGI_SWAP_EFFECT_SEQUENTIAL)
        return E_INVALIDARG;
    if (desc.BufferDesc.Width > d3d10gl::kMaxTextureSize || desc.BufferDesc.Height > d3d10gl::kMaxTextureSize)
        return E_INVALIDARG;
    return d3d10gl::CheckSampleDesc(desc.SampleDesc);
}

}  // namespace

HRESULT D3D10CreateDeviceAndSwapChain(IDXGIAdapter* adapter, D3D10_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                                      UINT sdkVersion, DXGI_SWAP_CHAIN_DESC* swapChainDesc, IDXGISwapChain** swapChain,
                                      ID3D10Device** device) {
    // Cleared before the checks, each under its own null test, because the test that refuses null
    // pointers comes after.
    if (swapChain != nullptr) *swapChain = nullptr;
    if (device != nullptr) *device = nullptr;
    // One GL device on the default adapter: hardware, this SDK, no modules.
    if (adapter != nullptr || driverType != D3D10_DRIVER_TYPE_HARDWARE || software != nullptr ||
        sdkVersion != D3D10_SDK_VERSION || swapChainDesc == nullptr || swapChain == nullptr || device == nullptr)
        return E_INVALIDARG;
    HRESULT result = CheckSwapChainDesc(*swapChainDesc);
    if (FAILED(result)) return result;

    std::shared_ptr<GlContext> context = GlContext::Create(swapChainDesc->OutputWindow, &result);
    if (context == nullptr) return result;
    Device* made = new Device(context);
    IDXGISwapChain* chain = nullptr;
    result = SwapChain::Create(made, *swapChainDesc, &chain);
    // The caller has no pointer to the device yet, so its reference is given up here.
    if (FAILED(result)) {
        made->Release();
        return result;
    }
    // Counting starts after setup, so GL work done while making the swap chain is left out.
    made->ResetCounters();
    *swapChain = chain;
    *device = made;
    return S_OK;
}
