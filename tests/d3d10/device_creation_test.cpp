// D3D10CreateDeviceAndSwapChain: what it accepts, and clean failure otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "gl_device_fixture.h"

namespace d3d10test {
namespace {

// Calls the creation function with a set of valid arguments of which one is spoilt, and checks
// that it fails and nulls both outputs. The defaults here are the valid set; each row of the table
// changes an Arguments through its callback, and the test then turns the flags into null or real
// pointers. Two further tests make the call unspoilt and examine the back buffer, and repeat it in
// a child process where OpenGL is held to 3.0.
struct Arguments {
    IDXGIAdapter* adapter = nullptr;
    D3D10_DRIVER_TYPE driverType = D3D10_DRIVER_TYPE_HARDWARE;
    UINT sdkVersion = D3D10_SDK_VERSION;
    // Evaluated for each Arguments as it is constructed, so the window is asked for when a test
    // runs and not while the table is being built.
    DXGI_SWAP_CHAIN_DESC desc = ShowSwapChainDesc(TestWindow());
    // When one of these three flags is false, the test passes a null pointer in that place.
    bool passDesc = true;
    bool wantSwapChain = true;
    bool wantDevice = true;
};

struct CreationCase {
    const char* name;
    // Should change a single argument: with the rest valid, a failure can be put down to that one.
    std::function<void(Arguments&)> spoil;
};

void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }

// The adapter and the foreign window are made-up addresses with no object behind them, so they
// have to be refused by their value, without being read through.
const CreationCase kRefused[] = {
    {"ReferenceDriver", [](Arguments& a) { a.driverType = D3D10_DRIVER_TYPE_REFERENCE; }},
    {"WarpDriver", [](Arguments& a) { a.driverType = D3D10_DRIVER_TYPE_WARP; }},
    {"OlderSdk", [](Arguments& a) { a.sdkVersion = 28; }},
    {"AnAdapter", [](Arguments& a) { a.adapter = reinterpret_cast<IDXGIAdapter*>(0x10); }},
    {"NoDescription", [](Arguments& a) { a.passDesc = false; }},
    {"NoPlaceForTheSwapChain", [](Arguments& a) { a.wantSwapChain = false; }},
    {"NoPlaceForTheDevice", [](Arguments& a) { a.wantDevice = false; }},
    {"NoWindow", [](Arguments& a) { a.desc.OutputWindow = nullptr; }},
    {"AWindowThatIsNotOurs", [](Arguments& a) { a.desc.OutputWindow = reinterpret_cast<HWND>(0x1234); }},
    {"UnknownBufferFormat", [](Arguments& a) { a.desc.BufferDesc.Format = DXGI_FORMAT_UNKNOWN; }},
    {"NoBuffers", [](Arguments& a) { a.desc.BufferCount = 0; }},
};

class RefusedCreationTest : public ::testing::TestWithParam<CreationCase> {};

TEST_P(RefusedCreationTest, FailsAndLeavesNoObjects) {
    Arguments args;
    GetParam().spoil(args);
    // Both outputs start non-null, so finding null afterwards proves that the failed call cleared
    // them.
    IDXGISwapChain* swapChain = reinterpret_cast<IDXGISwapChain*>(0x1);
    ID3D10Device* device = reinterpret_cast<ID3D10Device*>(0x1);
    HRESULT result = D3D10CreateDeviceAndSwapChain(
        args.adapter, args.driverType, nullptr, 0, args.sdkVersion, args.passDesc ? &args.desc : nullptr,
        args.wantSwapChain ? &swapChain : nullptr, args.wantDevice ? &device : nullptr);
    EXPECT_TRUE(FAILED(result));
    // When no place was passed, the local still holds its starting value and there is nothing to
    // check.
    if (args.wantSwapChain) {
        EXPECT_EQ(swapChain, nullptr);
    }
    if (args.wantDevice) {
        EXPECT_EQ(device, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Creation, RefusedCreationTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceCreationTest, TheShowsArgumentsGiveAnRgba8BackBufferOfTheAskedSize) {
    Arguments args;
    IDXGISwapChain* swapChain = nullptr;
    ID3D10Device* device = nullptr;
    ASSERT_EQ(D3D10CreateDeviceAndSwapChain(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_SDK_VERSION,
                                            &args.desc, &swapChain, &device),
              S_OK);
    ASSERT_NE(d3d10gl::AsGlDevice(device), nullptr);
    ID3D10Texture2D* backBuffer = nullptr;
    // GetBuffer hands out a reference of its own, which the test releases below together with the
    // chain and the device.
    ASSERT_EQ(swapChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&backBuffer)), S_OK);
    D3D10_TEXTURE2D_DESC desc{};
    backBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 800u);
    EXPECT_EQ(desc.Height, 600u);
    EXPECT_EQ(desc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_TRUE(desc.BindFlags & D3D10_BIND_RENDER_TARGET);
    // Buffer 0 is the one that can be fetched: index 1 fails and nulls the output, and buffer 0
    // asked for as an ID3D10Buffer fails because it is a texture.
    void* none = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(swapChain->GetBuffer(1, IID_ID3D10Texture2D, &none), DXGI_ERROR_INVALID_CALL);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(swapChain->GetBuffer(0, IID_ID3D10Buffer, &none), E_NOINTERFACE);
    backBuffer->Release();
    swapChain->Release();
    device->Release();
}

// In a process of its own: Mesa takes the version cap when it first loads.
TEST(DeviceCreationDeathTest, WithoutAGl33CoreContextCreationFailsCleanly) {
    // The threadsafe style runs the test binary again for the child, where a plain fork would
    // inherit a Mesa that earlier tests had already loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A failed expectation inside the child would not reach the parent, so the child packs its
    // checks into the exit code. The last argument is matched against what the child writes to
    // stderr, so the reason for the failure must be reported there.
    EXPECT_EXIT(
        {
            setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
            DXGI_SWAP_CHAIN_DESC desc = ShowSwapChainDesc(TestWindow());
            IDXGISwapChain* swapChain = reinterpret_cast<IDXGISwapChain*>(0x1);
            ID3D10Device* device = reinterpret_cast<ID3D10Device*>(0x1);
            HRESULT result = D3D10CreateDeviceAndSwapChain(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0,
                                                           D3D10_SDK_VERSION, &desc, &swapChain, &device);
            bool clean = desc.OutputWindow != nullptr && FAILED(result) && swapChain == nullptr && device == nullptr;
            std::exit(clean ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "no OpenGL 3.3 core context");
}

}  // namespace
}  // namespace d3d10test
