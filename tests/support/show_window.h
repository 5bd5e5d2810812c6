// An 800 x 600 popup window like the show's, the swap chain the show asks for
// on it, and a device drawing into its back buffer, for tests on the real
// device. Header-only: a folder with .cpp files would become a test program.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "d3d10/d3d10.h"
#include "win32/windows.h"

namespace showtest {

inline LRESULT CALLBACK DefaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// Made once per class name and test program: the window layer keeps its
// windows to the end. The defaults are the show's own names.
inline HWND PopupWindow(const wchar_t* className = L"firstwindow", const wchar_t* title = L"Window Title") {
    static std::map<std::wstring, HWND> windows;
    const auto made = windows.find(className);
    if (made != windows.end()) return made->second;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefaultProcedure;
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
    HWND window =
        CreateWindowExW(0, className, title, WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    windows.emplace(className, window);
    return window;
}

inline DXGI_SWAP_CHAIN_DESC ShowSwapChainDesc(HWND window) {
    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc = {800, 600, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                       DXGI_MODE_SCALING_UNSPECIFIED};
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 1;
    desc.OutputWindow = window;
    desc.Windowed = TRUE;
    desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    return desc;
}

// A hardware device and swap chain on `window`, with a view of the back
// buffer. Call through ASSERT_NO_FATAL_FAILURE.
inline void CreateDeviceOnWindow(HWND window, IDXGISwapChain** swapChain, ID3D10Device** device,
                                 ID3D10RenderTargetView** backBufferView) {
    ASSERT_NE(window, nullptr);
    DXGI_SWAP_CHAIN_DESC desc = ShowSwapChainDesc(window);
    ASSERT_EQ(D3D10CreateDeviceAndSwapChain(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_SDK_VERSION,
                                            &desc, swapChain, device),
              S_OK);
    ID3D10Texture2D* backBuffer = nullptr;
    ASSERT_EQ((*swapChain)->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&backBuffer)), S_OK);
    ASSERT_EQ((*device)->CreateRenderTargetView(backBuffer, nullptr, backBufferView), S_OK);
    backBuffer->Release();
}

}  // namespace showtest
