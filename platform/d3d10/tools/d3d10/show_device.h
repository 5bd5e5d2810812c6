// The show's window, swap chain and device as tools and tests make them: an
// 800 x 600 popup, the swap chain the show asks for on it, and a device
// drawing into its back buffer. Built into platform_d3d10_tools.
#pragma once

#include "d3d10/d3d10.h"
#include "win32/windows.h"

namespace d3d10gl {

// Made once per class name and process, since the window layer keeps its
// windows to the end; null when the window cannot be made. The defaults are
// the show's own names.
HWND ShowPopupWindow(const wchar_t* className = L"firstwindow", const wchar_t* title = L"Window Title");

// The swap chain the show asks for on `window`: one 800 x 600 RGBA8 buffer, windowed.
DXGI_SWAP_CHAIN_DESC ShowSwapChainDesc(HWND window);

// A hardware device and the show's swap chain on `window`, with a render
// target view of the back buffer. On failure the result says why and nothing
// is left made.
HRESULT CreateShowDevice(HWND window, IDXGISwapChain** swapChain, ID3D10Device** device,
                         ID3D10RenderTargetView** backBufferView);

}  // namespace d3d10gl
