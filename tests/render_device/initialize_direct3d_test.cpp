/*
 * Sets up Direct3D on a real popup window and reads back what the device has bound, the sizes and
 * formats of its buffers, and the cameras' start values. Input and results both travel through the
 * global DemoState: a test sets the window first, calls InitializeDirect3D, then inspects the
 * record. The fixture wipes that record before and after a test and checks that no GL errors were
 * added. The last test covers the refusal when there is no window.
 */
#include <gtest/gtest.h>

#include "camera/camera.h"
#include "d3d10/gl_bridge.h"
#include "d3d10/tools.h"
#include "render/direct3d.h"
#include "shared/demo_state.h"
#include "tests/support/show_window.h"

namespace {

void ExpectVector(const D3DXVECTOR3& v, float x, float y, float z, const char* what) {
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, z) << what;
}

// Releases what this stage creates and no more; a test that runs later stages needs a fixture that
// frees their objects as well.
class InitializeDirect3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        DemoState = DemoStateRecord{};
        glErrors_ = d3d10gl::GlErrorCount();
    }
    void TearDown() override {
        // Unbinds the views, so that the releases below can drop their last references. There is
        // no device after the test without a window.
        if (DemoState.device != nullptr) DemoState.device->ClearState();
        for (IUnknown* object :
             std::initializer_list<IUnknown*>{DemoState.depthStencilView, DemoState.depthStencilBuffer,
                                              DemoState.renderTargetView, DemoState.swapChain, DemoState.device})
            if (object != nullptr) object->Release();
        delete DemoState.sceneOneCamera;
        delete DemoState.sceneTwoCamera;
        delete DemoState.sceneThreeCamera;
        DemoState = DemoStateRecord{};
        EXPECT_EQ(d3d10gl::GlErrorCount(), glErrors_) << "GL reported errors (see stderr)";
    }

private:
    uint64_t glErrors_ = 0;
};

TEST_F(InitializeDirect3DTest, BindsOneBackBufferTargetWithDepthOfTheSameSizeAndOneViewport) {
    DemoState.window = showtest::PopupWindow();
    ASSERT_NE(DemoState.window, nullptr);
    ASSERT_TRUE(InitializeDirect3D());

    // Room for every slot, so that a stray second target would show up. The getter adds a
    // reference to each view it returns.
    ID3D10RenderTargetView* targets[D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT] = {};
    ID3D10DepthStencilView* depth = nullptr;
    DemoState.device->OMGetRenderTargets(D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT, targets, &depth);
    EXPECT_EQ(targets[0], DemoState.renderTargetView);
    for (int i = 1; i < D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) EXPECT_EQ(targets[i], nullptr) << i;
    EXPECT_EQ(depth, DemoState.depthStencilView);

    ID3D10Resource* colourResource = nullptr;
    DemoState.renderTargetView->GetResource(&colourResource);
    D3D10_TEXTURE2D_DESC colour{};
    static_cast<ID3D10Texture2D*>(colourResource)->GetDesc(&colour);
    D3D10_TEXTURE2D_DESC depthDesc{};
    DemoState.depthStencilBuffer->GetDesc(&depthDesc);
    EXPECT_EQ(colour.Width, 800u);
    EXPECT_EQ(colour.Height, 600u);
    EXPECT_EQ(colour.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    // Direct3D 10 wants the depth buffer to match the render target's size, so this compares the
    // two instead of repeating the numbers.
    EXPECT_EQ(depthDesc.Width, colour.Width);
    EXPECT_EQ(depthDesc.Height, colour.Height);
    EXPECT_EQ(depthDesc.Format, DXGI_FORMAT_D24_UNORM_S8_UINT);
    EXPECT_EQ(depthDesc.BindFlags, static_cast<UINT>(D3D10_BIND_DEPTH_STENCIL));
    ID3D10Resource* depthResource = nullptr;
    DemoState.depthStencilView->GetResource(&depthResource);
    EXPECT_EQ(depthResource, static_cast<ID3D10Resource*>(DemoState.depthStencilBuffer));

    UINT viewportCount = 0;
    // With a null array the call reports just the count. The second call takes that count as the
    // array's capacity, so it must be 1 before a single struct is passed.
    DemoState.device->RSGetViewports(&viewportCount, nullptr);
    ASSERT_EQ(viewportCount, 1u);
    D3D10_VIEWPORT viewport{};
    DemoState.device->RSGetViewports(&viewportCount, &viewport);
    EXPECT_EQ(viewport.TopLeftX, 0);
    EXPECT_EQ(viewport.TopLeftY, 0);
    EXPECT_EQ(viewport.Width, 800u);
    EXPECT_EQ(viewport.Height, 600u);
    EXPECT_EQ(viewport.MinDepth, 0.0f);
    EXPECT_EQ(viewport.MaxDepth, 1.0f);

    // Gives back the references the getters above added; DemoState's own are left for TearDown.
    for (IUnknown* object : std::initializer_list<IUnknown*>{targets[0], depth, colourResource, depthResource})
        object->Release();
}

TEST_F(InitializeDirect3DTest, GivesTheThreeCamerasTheirStartValues) {
    DemoState.window = showtest::PopupWindow();
    ASSERT_TRUE(InitializeDirect3D());
    Camera* cameras[] = {DemoState.sceneOneCamera, DemoState.sceneTwoCamera, DemoState.sceneThreeCamera};
    for (Camera* camera : cameras) ASSERT_NE(camera, nullptr);
    // Three separate objects are required, since TearDown deletes each pointer and a shared camera
    // would be deleted twice.
    EXPECT_NE(cameras[0], cameras[1]);
    EXPECT_NE(cameras[1], cameras[2]);
    EXPECT_NE(cameras[0], cameras[2]);

    for (Camera* orbit : {cameras[0], cameras[2]}) {
        ExpectVector(orbit->eye, 0, 0, -11, "eye");
        ExpectVector(orbit->home, 0, 0, -15, "home");
        ExpectVector(orbit->target, 0, 0, 15, "target");
        EXPECT_EQ(orbit->mode, 1);
    }
    // The second camera keeps what its constructor gave it, but for its mode.
    const Camera fresh;
    EXPECT_EQ(cameras[1]->mode, 2);
    ExpectVector(cameras[1]->eye, fresh.eye.x, fresh.eye.y, fresh.eye.z, "eye");
    ExpectVector(cameras[1]->home, fresh.home.x, fresh.home.y, fresh.home.z, "home");
    ExpectVector(cameras[1]->target, fresh.target.x, fresh.target.y, fresh.target.z, "target");
    ExpectVector(cameras[1]->up, fresh.up.x, fresh.up.y, fresh.up.z, "up");
}

TEST_F(InitializeDirect3DTest, FailsWithoutAWindowAndMakesNothing) {
    DemoState.window = nullptr;
    EXPECT_FALSE(InitializeDirect3D());
    // Nothing may be left half made: a failed start leaves these pointers null, so TearDown finds
    // nothing to release.
    EXPECT_EQ(DemoState.device, nullptr);
    EXPECT_EQ(DemoState.swapChain, nullptr);
    EXPECT_EQ(DemoState.renderTargetView, nullptr);
    EXPECT_EQ(DemoState.sceneOneCamera, nullptr);
}

}  // namespace
