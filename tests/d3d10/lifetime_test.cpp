// Reference counts: the last Release frees the GL object, and objects may
// outlive the device that made them.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "gl_device_fixture.h"

namespace d3d10test {
namespace {

using LifetimeTest = GlDeviceTest;

ID3D10ShaderResourceView* MakeTextureView(ID3D10Device* device, ID3D10Texture2D** texture) {
    D3D10_TEXTURE2D_DESC desc{4, 4, 0, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT,
                              D3D10_BIND_SHADER_RESOURCE, 0, 0};
    EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, texture), S_OK);
    ID3D10ShaderResourceView* view = nullptr;
    EXPECT_EQ(device->CreateShaderResourceView(*texture, nullptr, &view), S_OK);
    return view;
}

TEST_F(LifetimeTest, TheLastReferenceFreesTheGlTexture) {
    ID3D10Texture2D* texture = nullptr;
    ID3D10ShaderResourceView* view = MakeTextureView(device, &texture);
    GLuint name = d3d10gl::GlTextureOf(view);
    ASSERT_NE(name, 0u);
    texture->Release();  // the view still holds it
    EXPECT_TRUE(glIsTexture(name));
    view->Release();
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(LifetimeTest, AViewReleasedAfterTheDeviceFreesCleanly) {
    ID3D10Texture2D* texture = nullptr;
    ID3D10ShaderResourceView* view = MakeTextureView(device, &texture);
    texture->Release();
    GLuint name = d3d10gl::GlTextureOf(view);
    // As the show's release at exit: state cleared, then view, swap chain, device.
    device->ClearState();
    d3d10gl::DestroyFixedProgram(device, &program);
    for (IUnknown** object : std::initializer_list<IUnknown**>{reinterpret_cast<IUnknown**>(&renderTarget),
                                                                reinterpret_cast<IUnknown**>(&swapChain),
                                                                reinterpret_cast<IUnknown**>(&device)}) {
        (*object)->Release();
        *object = nullptr;
    }
    ID3D10Device* owner = reinterpret_cast<ID3D10Device*>(0x1);
    view->GetDevice(&owner);
    EXPECT_EQ(owner, nullptr) << "the device is gone";
    EXPECT_TRUE(glIsTexture(name));
    view->Release();
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(LifetimeTest, ChildrenNameTheirDevice) {
    ID3D10Device* owner = nullptr;
    depthView->GetDevice(&owner);
    EXPECT_EQ(owner, device);
    if (owner != nullptr) owner->Release();
}

}  // namespace
}  // namespace d3d10test
