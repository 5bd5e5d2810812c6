#include "d3d10/swap_chain.h"

#include <SDL.h>

#include <cmath>

#include "d3d10/hook_slots.h"
#include "win32/platform_clock.h"
#include "win32/present_pacer.h"

namespace d3d10gl {

namespace {

constexpr UINT kPresentTest = 0x1;  // DXGI_PRESENT_TEST: report, show nothing

}  // namespace

PresentObserverSlot& ThePresentObserver() {
    static PresentObserverSlot slot;
    return slot;
}

bool& WindowUnseen() {
    static bool unseen = false;
    return unseen;
}

FitRect FitInside(int sourceWidth, int sourceHeight, int destWidth, int destHeight) {
    FitRect fit;
    if (sourceWidth <= 0 || sourceHeight <= 0 || destWidth <= 0 || destHeight <= 0) return fit;
    // Compare cross products so that exact fits stay exact.
    if (static_cast<int64_t>(destWidth) * sourceHeight <= static_cast<int64_t>(destHeight) * sourceWidth) {
        fit.width = destWidth;
        fit.height = static_cast<int>(
            std::lround(static_cast<double>(destWidth) * sourceHeight / sourceWidth));
    } else {
        fit.height = destHeight;
        fit.width = static_cast<int>(
            std::lround(static_cast<double>(destHeight) * sourceWidth / sourceHeight));
    }
    fit.x = (destWidth - fit.width) / 2;
    fit.y = (destHeight - fit.height) / 2;
    return fit;
}

bool FitCoversWindow(const FitRect& fit, int windowWidth, int windowHeight) {
    return fit.x <= 0 && fit.y <= 0 && fit.x + fit.width >= windowWidth && fit.y + fit.height >= windowHeight;
}

HRESULT SwapChain::Create(Device* device, const DXGI_SWAP_CHAIN_DESC& desc, IDXGISwapChain** swapChain) {
    *swapChain = nullptr;
    DXGI_SWAP_CHAIN_DESC stored = desc;
    if (stored.BufferDesc.Width == 0 || stored.BufferDesc.Height == 0) {
        // As DXGI does: a zero size takes the window's.
        int width = 0, height = 0;
        SDL_GetWindowSize(device->Context().Window(), &width, &height);
        if (stored.BufferDesc.Width == 0) stored.BufferDesc.Width = static_cast<UINT>(width);
        if (stored.BufferDesc.Height == 0) stored.BufferDesc.Height = static_cast<UINT>(height);
    }
    // The back buffer and every target of its size are drawn at the render size.
    GlContext& context = device->Context();
    if (!context.Use()) return DXGI_ERROR_INVALID_CALL;
    const int showWidth = static_cast<int>(stored.BufferDesc.Width);
    const int showHeight = static_cast<int>(stored.BufferDesc.Height);
    const RenderSize drawn = ChooseRenderSize(RequestedRenderSize(), showWidth, showHeight, context.LargestSide());
    context.renderScale = RenderScale(showWidth, showHeight, drawn);
    D3D10_TEXTURE2D_DESC texture{};
    texture.Width = stored.BufferDesc.Width;
    texture.Height = stored.BufferDesc.Height;
    texture.MipLevels = 1;
    texture.ArraySize = 1;
    texture.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    texture.SampleDesc = {1, 0};
    texture.Usage = D3D10_USAGE_DEFAULT;
    texture.BindFlags = D3D10_BIND_RENDER_TARGET;
    if (stored.BufferUsage & DXGI_USAGE_SHADER_INPUT) texture.BindFlags |= D3D10_BIND_SHADER_RESOURCE;
    Texture2D* backBuffer = nullptr;
    HRESULT made = Texture2D::Create(device->SharedContext(), &texture, nullptr, &backBuffer);
    if (FAILED(made)) return made;
    *swapChain = new SwapChain(device, stored, backBuffer);
    return S_OK;
}

SwapChain::SwapChain(Device* device, const DXGI_SWAP_CHAIN_DESC& desc, Texture2D* backBuffer)
    : device_(device), desc_(desc), backBuffer_(backBuffer) {
    device_->AddRef();
    backBuffer_->AddRefPrivate();
    backBuffer_->Release();  // the one Create made
}

SwapChain::~SwapChain() {
    if (device_->Context().Use()) filter_.Destroy(device_->Context());
    backBuffer_->ReleasePrivate();
    device_->Release();
}

HRESULT SwapChain::GetBuffer(UINT buffer, REFIID riid, void** surface) {
    if (surface == nullptr) return E_INVALIDARG;
    *surface = nullptr;
    // DISCARD with one buffer: only buffer 0 can be reached.
    if (buffer != 0) return DXGI_ERROR_INVALID_CALL;
    return backBuffer_->QueryInterface(riid, surface);
}

HRESULT SwapChain::GetDesc(DXGI_SWAP_CHAIN_DESC* desc) {
    if (desc == nullptr) return E_INVALIDARG;
    *desc = desc_;
    return S_OK;
}

bool SwapChain::DrawIntoWindow(GlContext& context) {
    // Fitted with the show's aspect, whatever the render size's.
    int windowWidth = 0, windowHeight = 0;
    SDL_GL_GetDrawableSize(context.Window(), &windowWidth, &windowHeight);
    const FitRect fit = FitInside(static_cast<int>(desc_.BufferDesc.Width), static_cast<int>(desc_.BufferDesc.Height),
                                  windowWidth, windowHeight);
    return filter_.Draw(context, backBuffer_->Name(), backBuffer_->GlWidth(), backBuffer_->GlHeight(), fit,
                        windowWidth, windowHeight);
}

HRESULT SwapChain::Present(UINT syncInterval, UINT flags) {
    if (syncInterval > 4) return DXGI_ERROR_INVALID_CALL;
    device_->FlushDraws();
    GlContext& context = device_->Context();
    if (!context.Use()) return DXGI_ERROR_INVALID_CALL;
    if (flags & kPresentTest) return S_OK;

    // A frame stepped through was never drawn: nothing to show, nor to wait for.
    if (platform::SteppingWithoutDrawing()) {
        const PresentObserverSlot& observer = ThePresentObserver();
        if (observer.call != nullptr) observer.call(device_, observer.user);
        platform::NotifyPresent();
        context.counters = {};
        return S_OK;
    }

    const bool unseen = WindowUnseen();
    if (unseen) {
        // Still one frame's work at a time for the driver, not frames piling up.
        GL_CALL(&context.counters, glFlush());
    } else if (!DrawIntoWindow(context)) {
        return DXGI_ERROR_INVALID_CALL;
    }

    // A cap on presents (the show's --fps) holds the frame until its slot.
    platform::WaitForPresentSlot();
    const PresentObserverSlot& observer = ThePresentObserver();
    if (observer.call != nullptr) observer.call(device_, observer.user);
    if (!unseen) SDL_GL_SwapWindow(context.Window());
    platform::NotifyPresent();
    context.counters = {};
    return S_OK;
}

}  // namespace d3d10gl
