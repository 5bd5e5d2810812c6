// An 800 x 600 popup window like the show's, the swap chain the show asks for
// on it, and a device drawing into its back buffer, for tests on the real
// device (d3d10/show_device.h, as the tools make them). Header-only: a folder
// with .cpp files would become a test program.
#pragma once

#include <gtest/gtest.h>

#include "d3d10/show_device.h"

namespace showtest {

// Made once per class name and test program. The defaults are the show's own names.
inline HWND PopupWindow(const wchar_t* className = L"firstwindow", const wchar_t* title = L"Window Title") {
    return d3d10gl::ShowPopupWindow(className, title);
}

using d3d10gl::ShowSwapChainDesc;

// A hardware device and swap chain on `window`, with a view of the back
// buffer. Call through ASSERT_NO_FATAL_FAILURE.
inline void CreateDeviceOnWindow(HWND window, IDXGISwapChain** swapChain, ID3D10Device** device,
                                 ID3D10RenderTargetView** backBufferView) {
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(d3d10gl::CreateShowDevice(window, swapChain, device, backBufferView), S_OK);
}

}  // namespace showtest
