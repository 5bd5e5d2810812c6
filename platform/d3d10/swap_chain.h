// IDXGISwapChain on the window: one RGBA8 back buffer that the device renders
// into, at the render size, shown by Present scaled to fit with the show's
// aspect kept, centred on black. GetDesc keeps the show's own size.
#pragma once

#include "d3d10/device.h"
#include "d3d10/fit_inside.h"
#include "d3d10/present_filter.h"

namespace d3d10gl {

class SwapChain final : public ComObject<IDXGISwapChain> {
public:
    // Takes a reference to the device; the back buffer is made here.
    static HRESULT Create(Device* device, const DXGI_SWAP_CHAIN_DESC& desc, IDXGISwapChain** swapChain);

    HRESULT Present(UINT syncInterval, UINT flags) override;
    HRESULT GetBuffer(UINT buffer, REFIID riid, void** surface) override;
    HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) override;

private:
    // Filters the back buffer into the window, fitted; false when GL refuses.
    bool DrawIntoWindow(GlContext& context);
    // The last picture again, fitted to the window as it is now, without a
    // new frame: the viewer's pause redraws an exposed or resized window.
    static void Repaint(void* user);
    // After the viewer switched the window between covering the display and
    // not, a native render size follows the window: the back buffer and the
    // targets of its size are drawn at the largest 4:3 area of the window.
    void FollowWindowSize(GlContext& context);

    SwapChain(Device* device, const DXGI_SWAP_CHAIN_DESC& desc, Texture2D* backBuffer);
    ~SwapChain() override;

    Device* device_;
    DXGI_SWAP_CHAIN_DESC desc_;
    Texture2D* backBuffer_;  // a private reference: GetBuffer hands out public ones
    PresentFilter filter_;
};

}  // namespace d3d10gl
