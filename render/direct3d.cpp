// Second start-up stage: device and swap chain on the show's window, the
// back buffer's view, the depth-stencil buffer, the one viewport, and the
// three cameras with their start values.
#include "render/direct3d.h"

#include "camera/camera.h"
#include "shared/demo_state.h"

namespace {

// Describes one 800 x 600 back buffer. DemoState.window is read here, so the window must exist
// before this is called.
DXGI_SWAP_CHAIN_DESC SwapChainDesc() {
    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc.Width = 800;
    desc.BufferDesc.Height = 600;
    desc.BufferDesc.RefreshRate = {60, 1};
    desc.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.BufferDesc.ScanlineOrdering = DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED;
    desc.BufferDesc.Scaling = DXGI_MODE_SCALING_UNSPECIFIED;
    // One sample per pixel, as in DepthStencilDesc: Direct3D 10 needs a render target and depth
    // buffer bound together to agree in size and sample count.
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 1;
    desc.OutputWindow = DemoState.window;
    // The popup already covers the switched display: no full-screen swap chain.
    desc.Windowed = TRUE;
    desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    desc.Flags = 0;
    return desc;
}

// Width and height must change together with the swap chain and the viewport. The format gives 24
// bits to depth and 8 to stencil.
D3D10_TEXTURE2D_DESC DepthStencilDesc() {
    D3D10_TEXTURE2D_DESC desc{};
    desc.Width = 800;
    desc.Height = 600;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    desc.SampleDesc = {1, 0};
    desc.Usage = D3D10_USAGE_DEFAULT;
    desc.BindFlags = D3D10_BIND_DEPTH_STENCIL;
    desc.CPUAccessFlags = 0;
    desc.MiscFlags = 0;
    return desc;
}

}  // namespace

// Each step uses what the one before it made, and the first failure returns false, leaving the
// earlier objects in DemoState.
bool InitializeDirect3D() {
    DXGI_SWAP_CHAIN_DESC swapChainDesc = SwapChainDesc();
    if (FAILED(D3D10CreateDeviceAndSwapChain(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_SDK_VERSION,
                                             &swapChainDesc, &DemoState.swapChain, &DemoState.device)))
        return false;

    ID3D10Texture2D* backBuffer = nullptr;
    if (FAILED(DemoState.swapChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&backBuffer))))
        return false;
    // The result is checked only after the Release below, so the local back buffer reference is
    // dropped on failure too.
    HRESULT viewMade = DemoState.device->CreateRenderTargetView(backBuffer, nullptr, &DemoState.renderTargetView);
    // The view keeps the texture alive.
    backBuffer->Release();
    if (FAILED(viewMade)) return false;

    D3D10_TEXTURE2D_DESC depthDesc = DepthStencilDesc();
    if (FAILED(DemoState.device->CreateTexture2D(&depthDesc, nullptr, &DemoState.depthStencilBuffer))) return false;
    if (FAILED(DemoState.device->CreateDepthStencilView(DemoState.depthStencilBuffer, nullptr,
                                                        &DemoState.depthStencilView)))
        return false;

    DemoState.device->OMSetRenderTargets(1, &DemoState.renderTargetView, DemoState.depthStencilView);
    // Covers the whole target: clip-space x from -1 to 1 maps to pixels 0 to 800, and depth keeps
    // the full 0 to 1 range.
    D3D10_VIEWPORT viewport{0, 0, 800, 600, 0.0f, 1.0f};
    DemoState.device->RSSetViewports(1, &viewport);

    // Reached only once all device steps have succeeded; after a failure the camera pointers are
    // still null. DemoState holds them as plain pointers, so they need an explicit delete.
    DemoState.sceneOneCamera = new Camera();
    DemoState.sceneTwoCamera = new Camera();
    DemoState.sceneThreeCamera = new Camera();

    // The eye starts 4 units in front of home, at z -11 against -15, with the target ahead at z
    // 15.
    DemoState.sceneOneCamera->eye = D3DXVECTOR3(0.0f, 0.0f, -11.0f);
    DemoState.sceneOneCamera->home = D3DXVECTOR3(0.0f, 0.0f, -15.0f);
    DemoState.sceneOneCamera->target = D3DXVECTOR3(0.0f, 0.0f, 15.0f);
    DemoState.sceneOneCamera->mode = 1;

    // Only the mode is set; the other members keep what the Camera constructor leaves in them.
    DemoState.sceneTwoCamera->mode = 2;

    DemoState.sceneThreeCamera->eye = D3DXVECTOR3(0.0f, 0.0f, -11.0f);
    DemoState.sceneThreeCamera->home = D3DXVECTOR3(0.0f, 0.0f, -15.0f);
    DemoState.sceneThreeCamera->target = D3DXVECTOR3(0.0f, 0.0f, 15.0f);
    DemoState.sceneThreeCamera->mode = 1;
    return true;
}
