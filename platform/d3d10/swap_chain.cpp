#include "d3d10/swap_chain.h"

#include <SDL.h>

#include "d3d10/hook_slots.h"
#include "win32/platform_clock.h"
#include "win32/present_pacer.h"
#include "win32/viewer_controls.h"

namespace d3d10gl {

namespace {

constexpr UINT kPresentTest = 0x1;  // DXGI_PRESENT_TEST: report, show nothing

// Unpaced, a present goes at once (Present(0, 0)): no vertical sync. Paced,
// the pacer holds each swap until its slot, and a swap that waits for the
// display's refresh keeps the picture whole, as long as the display refreshes
// at least as often as the cap (else sync would slow the pace): adaptive sync
// (-1, a late swap goes at once) where the driver has it, else plain sync
// where the refresh rate is known. Xvfb's GLX on llvmpipe offers neither.
int ChooseSwapInterval(SDL_Window* window) {
    const double cap = platform::PresentCap();
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    const int refresh = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    const bool syncKeepsPace = cap > 0 && (refresh == 0 || refresh + 0.5 >= cap);
    if (syncKeepsPace && SDL_GL_SetSwapInterval(-1) == 0) return -1;
    if (syncKeepsPace && refresh > 0 && SDL_GL_SetSwapInterval(1) == 0) return 1;
    SDL_GL_SetSwapInterval(0);
    return 0;
}

}  // namespace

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
    if (!WindowUnseen()) ChooseSwapInterval(context.Window());
    *swapChain = new SwapChain(device, stored, backBuffer);
    return S_OK;
}

SwapChain::SwapChain(Device* device, const DXGI_SWAP_CHAIN_DESC& desc, Texture2D* backBuffer)
    : device_(device), desc_(desc), backBuffer_(backBuffer) {
    device_->AddRef();
    backBuffer_->AddRefPrivate();
    backBuffer_->Release();  // the one Create made
    platform::SetRepaintHandler(&SwapChain::Repaint, this);
}

void SwapChain::Repaint(void* user) {
    auto* self = static_cast<SwapChain*>(user);
    if (WindowUnseen()) return;
    GlContext& context = self->device_->Context();
    if (!context.Use() || !self->DrawIntoWindow(context)) return;
    SDL_GL_SwapWindow(context.Window());
}

void SwapChain::FollowWindowSize(GlContext& context) {
    if (platform::CoveringSwitches() == 0 || !NativeRenderSizeAsked()) return;
    int windowWidth = 0, windowHeight = 0;
    SDL_GL_GetDrawableSize(context.Window(), &windowWidth, &windowHeight);
    const int showWidth = static_cast<int>(desc_.BufferDesc.Width);
    const int showHeight = static_cast<int>(desc_.BufferDesc.Height);
    const RenderScale scale(
        showWidth, showHeight,
        ChooseRenderSize(NativeRenderSize(windowWidth, windowHeight), showWidth, showHeight, context.LargestSide()));
    const RenderScale& now = context.renderScale;
    if (scale.Width() == now.Width() && scale.Height() == now.Height()) return;
    // All or none: a target GL has no memory for leaves every one at the old size.
    std::vector<Texture2D*>& sized = context.backBufferSized;
    for (size_t i = 0; i < sized.size(); ++i) {
        if (!sized[i]->FollowRenderSize(scale.Width(), scale.Height())) {
            for (size_t j = 0; j < i; ++j) sized[j]->FollowRenderSize(now.Width(), now.Height());
            return;
        }
    }
    context.renderScale = scale;
}

SwapChain::~SwapChain() {
    platform::ClearRepaintHandler(this);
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
    const PixelRect fit = FitInside(static_cast<int>(desc_.BufferDesc.Width), static_cast<int>(desc_.BufferDesc.Height),
                                    windowWidth, windowHeight);
    return filter_.Draw(context, backBuffer_->Name(), backBuffer_->GlWidth(), backBuffer_->GlHeight(), fit, windowWidth,
                        windowHeight);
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
    if (!unseen) FollowWindowSize(context);
    context.counters = {};
    return S_OK;
}

}  // namespace d3d10gl
