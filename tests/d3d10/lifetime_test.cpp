// Reference counts as a program sees them on Windows: every object made counts
// once on its device, a view does not count on its texture, and a binding
// holds no count at all. Yet nothing is freed while a view or a binding still
// needs it, and the device may be released before what it made.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <functional>

#include "gl_device_fixture.h"

namespace d3d10test {
namespace {

// The count a program sees, left as it was.
ULONG Count(IUnknown* object) {
    // Release returns the count that is left, so adding one first gives back the count as it
    // stood: 1 becomes 2, and Release returns 1. The caller must hold a count itself, or this
    // Release would free the object.
    object->AddRef();
    return object->Release();
}

D3D10_TEXTURE2D_DESC ColourDesc(UINT bind) { return TextureDesc(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, bind); }

// What a case needs to make its object. The pointers are borrowed from the fixture, so a make
// function must not release them.
struct Parts {
    ID3D10Device* device;
    ID3D10Texture2D* texture;  // for the views: made with the case's bind flags
    const std::vector<uint8_t>* signature;
};

// One kind of object and how to make, bind and fetch it. An empty bind keeps the case out of the
// binding test, and an empty get skips the part of that test that fetches the object back.
struct Case {
    const char* name;
    UINT textureBind;  // 0: the case needs no texture
    // Returns the new object with one count, which the caller must release.
    std::function<IUnknown*(const Parts&)> make;
    // How the device binds it, and hands it back (null where there is no getter).
    std::function<void(ID3D10Device*, IUnknown*)> bind;
    // Returns the bound object with a count added by the getter, so the caller must release it.
    std::function<IUnknown*(ID3D10Device*)> get;
};

// gtest finds this by argument type and prints the case's name in messages, where it would
// otherwise dump the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

IUnknown* MakeVertexBuffer(const Parts& p) {
    // Both bind flags are set because the vertex buffer and index buffer cases share this
    // function.
    D3D10_BUFFER_DESC desc{64, D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER | D3D10_BIND_INDEX_BUFFER, 0, 0};
    ID3D10Buffer* buffer = nullptr;
    EXPECT_EQ(p.device->CreateBuffer(&desc, nullptr, &buffer), S_OK);
    return buffer;
}

IUnknown* MakeTexture(const Parts& p) {
    D3D10_TEXTURE2D_DESC desc = ColourDesc(D3D10_BIND_SHADER_RESOURCE);
    ID3D10Texture2D* texture = nullptr;
    EXPECT_EQ(p.device->CreateTexture2D(&desc, nullptr, &texture), S_OK);
    return texture;
}

// A view of the case's texture, made with no description.
template <class View, class Desc>
std::function<IUnknown*(const Parts&)> MakeView(HRESULT (ID3D10Device::*create)(ID3D10Resource*, const Desc*, View**)) {
    // View and Desc are deduced from the create method passed in, so one template serves the three
    // kinds of view. The null description asks for a view of the whole texture in its own format,
    // which is why the texture's bind flag and format must suit the view.
    return [create](const Parts& p) -> IUnknown* {
        View* view = nullptr;
        EXPECT_EQ((p.device->*create)(p.texture, nullptr, &view), S_OK);
        return view;
    };
}

IUnknown* MakeBlend(const Parts& p) {
    D3D10_BLEND_DESC desc{};
    desc.BlendEnable[0] = TRUE;
    desc.SrcBlend = desc.SrcBlendAlpha = D3D10_BLEND_SRC_ALPHA;
    desc.DestBlend = desc.DestBlendAlpha = D3D10_BLEND_INV_SRC_ALPHA;
    desc.BlendOp = desc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    desc.RenderTargetWriteMask[0] = D3D10_COLOR_WRITE_ENABLE_ALL;
    ID3D10BlendState* state = nullptr;
    EXPECT_EQ(p.device->CreateBlendState(&desc, &state), S_OK);
    return state;
}

IUnknown* MakeRasterizer(const Parts& p) {
    D3D10_RASTERIZER_DESC desc{D3D10_FILL_SOLID, D3D10_CULL_FRONT, TRUE, 0, 0, 0, FALSE, FALSE, FALSE, FALSE};
    ID3D10RasterizerState* state = nullptr;
    EXPECT_EQ(p.device->CreateRasterizerState(&desc, &state), S_OK);
    return state;
}

IUnknown* MakeLayout(const Parts& p) {
    // The elements read from two slots, both at offset 0. The names and types must fit the fixed
    // program's signature, or creation fails.
    const D3D10_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 1, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
    };
    ID3D10InputLayout* layout = nullptr;
    EXPECT_EQ(p.device->CreateInputLayout(elements, 2, p.signature->data(), p.signature->size(), &layout), S_OK);
    return layout;
}

// The case's binding and getter, written for the object's own interface.
template <class T>
std::function<void(ID3D10Device*, IUnknown*)> Bind(void (*bind)(ID3D10Device*, T*)) {
    // The cast down from IUnknown is unchecked. It holds because a table row pairs this with a
    // make function that returns the same interface. T must be named at the call, since it cannot
    // be deduced from a lambda.
    return [bind](ID3D10Device* d, IUnknown* o) { bind(d, static_cast<T*>(o)); };
}

template <class T>
std::function<IUnknown*(ID3D10Device*)> Get(void (*get)(ID3D10Device*, T**)) {
    return [get](ID3D10Device* d) -> IUnknown* {
        // Stays null if the getter writes nothing, and the test then reports a mismatch instead of
        // reading a stray pointer.
        T* got = nullptr;
        get(d, &got);
        return got;
    };
}

using Buffer = ID3D10Buffer;
using Srv = ID3D10ShaderResourceView;
using Rtv = ID3D10RenderTargetView;
using Dsv = ID3D10DepthStencilView;

// Both parameterized suites draw on this table. A name becomes part of a test's name, so it must
// be unique and made of letters, digits or underscores. A new kind of object needs just a row
// here.
const Case kCases[] = {
    {"VertexBuffer", 0, MakeVertexBuffer, Bind<Buffer>([](ID3D10Device* d, Buffer* b) {
         UINT stride = 20, offset = 0;
         d->IASetVertexBuffers(0, 1, &b, &stride, &offset);
     }),
     Get<Buffer>([](ID3D10Device* d, Buffer** b) { d->IAGetVertexBuffers(0, 1, b, nullptr, nullptr); })},
    {"IndexBuffer", 0, MakeVertexBuffer,
     Bind<Buffer>([](ID3D10Device* d, Buffer* b) { d->IASetIndexBuffer(b, DXGI_FORMAT_R32_UINT, 0); }),
     Get<Buffer>([](ID3D10Device* d, Buffer** b) { d->IAGetIndexBuffer(b, nullptr, nullptr); })},
    {"Texture", 0, MakeTexture, nullptr, nullptr},
    {"ShaderResourceView", D3D10_BIND_SHADER_RESOURCE, MakeView(&ID3D10Device::CreateShaderResourceView),
     Bind<Srv>([](ID3D10Device* d, Srv* v) { d->PSSetShaderResources(0, 1, &v); }), nullptr},
    {"RenderTargetView", D3D10_BIND_RENDER_TARGET, MakeView(&ID3D10Device::CreateRenderTargetView),
     Bind<Rtv>([](ID3D10Device* d, Rtv* v) { d->OMSetRenderTargets(1, &v, nullptr); }),
     Get<Rtv>([](ID3D10Device* d, Rtv** v) { d->OMGetRenderTargets(1, v, nullptr); })},
    {"DepthStencilView", D3D10_BIND_DEPTH_STENCIL, MakeView(&ID3D10Device::CreateDepthStencilView),
     Bind<Dsv>([](ID3D10Device* d, Dsv* v) { d->OMSetRenderTargets(0, nullptr, v); }),
     Get<Dsv>([](ID3D10Device* d, Dsv** v) { d->OMGetRenderTargets(0, nullptr, v); })},
    {"BlendState", 0, MakeBlend,
     Bind<ID3D10BlendState>([](ID3D10Device* d, ID3D10BlendState* s) { d->OMSetBlendState(s, nullptr, 0xffffffff); }),
     Get<ID3D10BlendState>([](ID3D10Device* d, ID3D10BlendState** s) { d->OMGetBlendState(s, nullptr, nullptr); })},
    {"RasterizerState", 0, MakeRasterizer,
     Bind<ID3D10RasterizerState>([](ID3D10Device* d, ID3D10RasterizerState* s) { d->RSSetState(s); }),
     Get<ID3D10RasterizerState>([](ID3D10Device* d, ID3D10RasterizerState** s) { d->RSGetState(s); })},
    {"InputLayout", 0, MakeLayout,
     Bind<ID3D10InputLayout>([](ID3D10Device* d, ID3D10InputLayout* l) { d->IASetInputLayout(l); }),
     Get<ID3D10InputLayout>([](ID3D10Device* d, ID3D10InputLayout** l) { d->IAGetInputLayout(l); })},
};

// Leaves out the texture, which is bound through a view and has no bind function; calling an empty
// std::function would throw.
std::vector<Case> BoundCases() {
    std::vector<Case> bound;
    for (const Case& c : kCases)
        if (c.bind) bound.push_back(c);
    return bound;
}

class ReferenceCountTest : public GlDeviceTest, public ::testing::WithParamInterface<Case> {
protected:
    // The texture goes into the fixture's list, so it outlives the object made from it and is
    // released in TearDown.
    Parts MakeParts() {
        Parts parts{device, nullptr, &program.signature};
        if (GetParam().textureBind != 0) {
            D3D10_TEXTURE2D_DESC desc = ColourDesc(GetParam().textureBind);
            // A colour format cannot back a depth view, so this case swaps in a depth one.
            if (GetParam().textureBind == D3D10_BIND_DEPTH_STENCIL) desc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
            EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, &parts.texture), S_OK);
            if (parts.texture != nullptr) owned.push_back(parts.texture);
        }
        return parts;
    }
};

TEST_P(ReferenceCountTest, AnObjectCountsOnceOnItsDeviceAndAViewNotOnItsTexture) {
    Parts parts = MakeParts();
    // Read after MakeParts, so the texture's own count on the device is already in the baseline
    // and the object under test adds exactly one.
    ULONG deviceBefore = Count(device);
    ULONG textureBefore = parts.texture != nullptr ? Count(parts.texture) : 0;
    IUnknown* made = GetParam().make(parts);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Count(made), 1u);
    EXPECT_EQ(Count(device), deviceBefore + 1) << "the object holds its device";
    if (parts.texture != nullptr) {
        EXPECT_EQ(Count(parts.texture), textureBefore) << "the view holds no count on it";
    }
    // Nothing is bound in this test, so the last release frees the object and gives its count on
    // the device back.
    EXPECT_EQ(made->Release(), 0u);
    EXPECT_EQ(Count(device), deviceBefore);
}

using BindingTest = ReferenceCountTest;

// BindingTest is another name for the same fixture class, but gtest goes by the name written here,
// so it forms a suite with its own list of cases.
TEST_P(BindingTest, HoldsNoCountAndKeepsTheObject) {
    Parts parts = MakeParts();
    ULONG deviceBefore = Count(device);
    IUnknown* made = GetParam().make(parts);
    ASSERT_NE(made, nullptr);
    GetParam().bind(device, made);
    // The program's one count goes while the object is bound. From here the binding alone keeps it
    // alive, and made may be used just for comparison until a getter hands out a count again.
    EXPECT_EQ(made->Release(), 0u) << "as after RSSetState(rs), rs->Release() on Windows";
    EXPECT_EQ(Count(device), deviceBefore) << "an object only bound holds no count on its device";
    if (GetParam().get) {
        IUnknown* got = GetParam().get(device);
        EXPECT_EQ(got, made) << "still bound, still alive";
        if (got != nullptr) {
            EXPECT_EQ(Count(got), 1u) << "the one the getter handed out";
            // Going from no count to one makes the object count on its device again; the release
            // below takes that back.
            EXPECT_EQ(Count(device), deviceBefore + 1);
            EXPECT_EQ(got->Release(), 0u);
        }
    }
    // The binding was the last thing that kept the object, so neither made nor got may be touched
    // after this.
    device->ClearState();  // frees it; the sanitizer stage sees any use after
    EXPECT_EQ(Count(device), deviceBefore);
}

INSTANTIATE_TEST_SUITE_P(Objects, ReferenceCountTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
// Uses the filtered list, because the test calls bind without checking it.
INSTANTIATE_TEST_SUITE_P(Objects, BindingTest, ::testing::ValuesIn(BoundCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using LifetimeTest = GlDeviceTest;

// Makes a texture and a view of it, both handed over with one count that the caller must release.
// The mip count of 0 asks for the full chain, here 4x4, 2x2 and 1x1.
ID3D10ShaderResourceView* MakeTextureView(ID3D10Device* device, ID3D10Texture2D** texture) {
    D3D10_TEXTURE2D_DESC desc{
        4, 4, 0, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, D3D10_BIND_SHADER_RESOURCE, 0, 0};
    EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, texture), S_OK);
    ID3D10ShaderResourceView* view = nullptr;
    EXPECT_EQ(device->CreateShaderResourceView(*texture, nullptr, &view), S_OK);
    return view;
}

TEST_F(LifetimeTest, AViewKeepsItsTextureAndHandsItOutCounted) {
    ID3D10Texture2D* texture = nullptr;
    ID3D10ShaderResourceView* view = MakeTextureView(device, &texture);
    // The GL name is noted while the view is alive. It lets the test ask GL whether the texture
    // still exists once the D3D pointers may no longer be used.
    GLuint name = d3d10gl::GlTextureOf(view);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(texture->Release(), 0u) << "the view holds no count on it";
    EXPECT_TRUE(glIsTexture(name));
    ID3D10Resource* resource = nullptr;
    // GetResource takes the texture's count from 0 back to 1. The release below returns it to 0,
    // yet the texture lives on because the view still needs it.
    view->GetResource(&resource);
    EXPECT_EQ(resource, texture);
    EXPECT_EQ(resource->Release(), 0u);
    EXPECT_EQ(view->Release(), 0u);
    // With the view gone, nothing needs the texture and its GL object is deleted at once.
    EXPECT_FALSE(glIsTexture(name));
}

// Tests the chain of two: the binding keeps the view, and the view keeps the texture, although
// both counts are 0. Clearing the state has to free both.
TEST_F(LifetimeTest, ATextureReleasedWhileItsViewIsBoundLivesUntilUnbound) {
    ID3D10Texture2D* texture = nullptr;
    ID3D10ShaderResourceView* view = MakeTextureView(device, &texture);
    GLuint name = d3d10gl::GlTextureOf(view);
    device->PSSetShaderResources(0, 1, &view);
    texture->Release();
    EXPECT_EQ(view->Release(), 0u);
    EXPECT_TRUE(glIsTexture(name)) << "still bound";
    device->ClearState();
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(LifetimeTest, AStateReleasedWhileBoundStillApplies) {
    D3D10_BLEND_DESC desc{};
    desc.SrcBlend = desc.SrcBlendAlpha = D3D10_BLEND_ONE;
    desc.DestBlend = desc.DestBlendAlpha = D3D10_BLEND_ZERO;
    desc.BlendOp = desc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    // BlendEnable stays zero, so the write mask is the one thing this state changes. Green and
    // blue writes are dropped.
    desc.RenderTargetWriteMask[0] = D3D10_COLOR_WRITE_ENABLE_RED | D3D10_COLOR_WRITE_ENABLE_ALPHA;
    ID3D10BlendState* redOnly = nullptr;
    ASSERT_EQ(device->CreateBlendState(&desc, &redOnly), S_OK);
    device->OMSetBlendState(redOnly, nullptr, 0xffffffff);
    // Released before the draw, so the draw depends on the binding having kept the state.
    EXPECT_EQ(redOnly->Release(), 0u);
    BindVertices(FullQuad(0.5f), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    SetTint(1, 1, 1, 1);
    device->Draw(4, 0);
    // SetUp cleared the target to (0, 0, 0, 1). The white quad writes red and alpha, while green
    // and blue keep their cleared 0.
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), (Rgba{255, 0, 0, 255}));
}

TEST_F(LifetimeTest, TheDeviceReleasedFirstLivesUntilWhatItMadeIsReleased) {
    ID3D10Texture2D* texture = nullptr;
    ID3D10ShaderResourceView* view = MakeTextureView(device, &texture);
    texture->Release();
    GLuint name = d3d10gl::GlTextureOf(view);
    // As the show's release at exit: state cleared, then view, swap chain, device.
    device->ClearState();
    // This needs a live device, and TearDown skips it once the device pointer is null, so it has
    // to happen here.
    d3d10gl::DestroyFixedProgram(device, &program);
    EXPECT_EQ(renderTarget->Release(), 0u);
    EXPECT_EQ(swapChain->Release(), 0u);
    // Set to null so that TearDown does not release them a second time.
    renderTarget = nullptr;
    swapChain = nullptr;
    // The fixture's layout, depth buffer and depth view, and the view here.
    EXPECT_EQ(device->Release(), 4u);
    ID3D10Device* owner = nullptr;
    // Works on a device the program has already released, because the view's count keeps it.
    // GetDevice adds a count, which is given back below.
    view->GetDevice(&owner);
    EXPECT_EQ(owner, device);
    if (owner != nullptr) owner->Release();
    // The program's count is spent, so TearDown must neither clear state through this pointer nor
    // release it.
    device = nullptr;
    EXPECT_TRUE(glIsTexture(name));
    // Frees the view and its texture. The device stays, held by the three fixture objects, so GL
    // can still be asked about the name.
    view->Release();
    EXPECT_FALSE(glIsTexture(name));
    // The fixture's last releases free the device.
}

TEST_F(LifetimeTest, ChildrenNameTheirDevice) {
    ID3D10Device* owner = nullptr;
    depthView->GetDevice(&owner);
    EXPECT_EQ(owner, device);
    // GetDevice hands out a counted pointer; keeping it would leave the device alive after
    // TearDown.
    if (owner != nullptr) owner->Release();
}

}  // namespace
}  // namespace d3d10test
