/*
 * Sets up what the show draws with: a popup window, then a device and swap chain on it, then a
 * view of the back buffer. The window comes first because the swap chain's description names it.
 * CreateShowDevice hands over all three objects or none, and the caller releases what it gets.
 */
#include "d3d10/show_device.h"

#include <map>
#include <string>

namespace d3d10gl {

namespace {

LRESULT CALLBACK DefaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// One window per class name: a later call with the same name returns the first window and ignores
// the new title.
HWND ShowPopupWindow(const wchar_t* className, const wchar_t* title) {
    static std::map<std::wstring, HWND> windows;
    const auto made = windows.find(className);
    if (made != windows.end()) return made->second;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefaultProcedure;
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
    // A popup has no border or title bar, so the full 800 x 600 is client area and matches the
    // back buffer.
    HWND window = CreateWindowExW(0, className, title, WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    // A failure is not remembered, so the next call tries again.
    if (window != nullptr) windows.emplace(className, window);
    return window;
}

DXGI_SWAP_CHAIN_DESC ShowSwapChainDesc(HWND window) {
    DXGI_SWAP_CHAIN_DESC desc{};
    // Filled by position, so the order must remain that of DXGI_MODE_DESC; {60, 1} is a refresh
    // rate of 60/1 Hz.
    desc.BufferDesc = {800,
                       600,
                       {60, 1},
                       DXGI_FORMAT_R8G8B8A8_UNORM,
                       DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                       DXGI_MODE_SCALING_UNSPECIFIED};
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 1;
    desc.OutputWindow = window;
    desc.Windowed = TRUE;
    desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    return desc;
}

HRESULT CreateShowDevice(HWND window, IDXGISwapChain** swapChain, ID3D10Device** device,
                         ID3D10RenderTargetView** backBufferView) {
    *swapChain = nullptr;
    *device = nullptr;
    *backBufferView = nullptr;
    if (window == nullptr) return E_INVALIDARG;
    DXGI_SWAP_CHAIN_DESC desc = ShowSwapChainDesc(window);
    HRESULT result = D3D10CreateDeviceAndSwapChain(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_SDK_VERSION,
                                                   &desc, swapChain, device);
    if (FAILED(result)) return result;
    ID3D10Texture2D* backBuffer = nullptr;
    result = (*swapChain)->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&backBuffer));
    if (SUCCEEDED(result)) {
        result = (*device)->CreateRenderTargetView(backBuffer, nullptr, backBufferView);
        // GetBuffer gave a reference of our own. It goes back whether or not the view was made, as
        // the view itself keeps the texture alive.
        backBuffer->Release();
    }
    // Device and swap chain exist by now, so both are released and nulled: a caller that sees a
    // failure has nothing to free.
    if (FAILED(result)) {
        (*swapChain)->Release();
        (*device)->Release();
        *swapChain = nullptr;
        *device = nullptr;
    }
    return result;
}

}  // namespace d3d10gl
