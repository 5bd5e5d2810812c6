// Creation results as Windows gives them: E_INVALIDARG for a bad description,
// E_NOTIMPL for a valid one this layer does not make, an object only on
// success, never a crash. Each row changes one field of a description that
// is otherwise accepted.
#include <gtest/gtest.h>

#include <functional>

#include "gl_device_fixture.h"

namespace d3d10test {
namespace {

// What a row may need to make its object. The table of rows exists before any device does, so rows
// hold functions that get this at run time instead of holding the objects themselves.
struct Context {
    ID3D10Device* device;
    ID3D10Texture2D* colourTexture;  // shader resource and render target
    ID3D10Texture2D* depthTexture;
    ID3D10Texture2D* arrayTexture;  // two slices, render target and shader resource
    ID3D10Buffer* buffer;
    const std::vector<uint8_t>* signature;  // POSITION and TEXCOORD
};

using Maker = std::function<HRESULT(const Context&, void** out)>;

// Source memory for the descriptions as given: 16 bytes are a 2 x 2 RGBA picture, and the 256
// bytes of kVertexData cover a 64-byte buffer. Rows that ask for a larger object pass no data.
const uint32_t kPixels[4] = {};
const float kVertexData[64] = {};

// Returns a maker that builds an accepted description afresh on each call, lets `spoil` change it
// and then creates the buffer. `spoil` gets the data pointer by reference, so a row can either
// edit the data's fields or set the pointer to null and pass no data at all. It is captured by
// value because the maker outlives this call.
Maker Buffer(std::function<void(D3D10_BUFFER_DESC&, D3D10_SUBRESOURCE_DATA*&)> spoil) {
    return [spoil](const Context& c, void** out) {
        D3D10_BUFFER_DESC desc{64, D3D10_USAGE_IMMUTABLE, D3D10_BIND_VERTEX_BUFFER, 0, 0};
        D3D10_SUBRESOURCE_DATA data{kVertexData, 0, 0};
        D3D10_SUBRESOURCE_DATA* initial = &data;
        spoil(desc, initial);
        return c.device->CreateBuffer(&desc, initial, reinterpret_cast<ID3D10Buffer**>(out));
    };
}

// Works as Buffer does. The given texture is immutable, so it comes with data: two pixels of 4
// bytes make the pitch of 8, and a pitch of 4 would hold half a row. Rows that switch to default
// usage can drop the data without breaking the rule for immutable textures.
Maker Texture(std::function<void(D3D10_TEXTURE2D_DESC&, D3D10_SUBRESOURCE_DATA*&)> spoil) {
    return [spoil](const Context& c, void** out) {
        D3D10_TEXTURE2D_DESC desc{
            2, 2, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_IMMUTABLE, D3D10_BIND_SHADER_RESOURCE, 0, 0};
        D3D10_SUBRESOURCE_DATA data{kPixels, 8, 0};
        D3D10_SUBRESOURCE_DATA* initial = &data;
        spoil(desc, initial);
        return c.device->CreateTexture2D(&desc, initial, reinterpret_cast<ID3D10Texture2D**>(out));
    };
}

// The second name is in lower case while the signature has TEXCOORD, so the unspoilt row also
// checks that semantic names match without regard to case. Its offset of 12 follows the three
// floats of the position. Rows may change the elements, the signature bytes, or both.
Maker Layout(std::function<void(std::vector<D3D10_INPUT_ELEMENT_DESC>&, std::vector<uint8_t>&)> spoil) {
    return [spoil](const Context& c, void** out) {
        std::vector<D3D10_INPUT_ELEMENT_DESC> elements = {
            {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
            {"texcoord", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D10_INPUT_PER_VERTEX_DATA, 0},
        };
        // A copy, because rows shorten or clear it and the original belongs to the fixture's
        // program.
        std::vector<uint8_t> signature = *c.signature;
        spoil(elements, signature);
        return c.device->CreateInputLayout(elements.data(), static_cast<UINT>(elements.size()), signature.data(),
                                           signature.size(), reinterpret_cast<ID3D10InputLayout**>(out));
    };
}

// The description has to be filled in before it is spoilt: zero is not a valid factor or operation
// in Direct3D 10, so a merely zeroed one would be refused for that and hide the row's own reason.
Maker Blend(std::function<void(D3D10_BLEND_DESC&)> spoil) {
    return [spoil](const Context& c, void** out) {
        D3D10_BLEND_DESC desc{};
        desc.BlendEnable[0] = TRUE;
        desc.SrcBlend = D3D10_BLEND_SRC_ALPHA;
        desc.DestBlend = D3D10_BLEND_BLEND_FACTOR;
        desc.BlendOp = desc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
        desc.SrcBlendAlpha = D3D10_BLEND_ONE;
        desc.DestBlendAlpha = D3D10_BLEND_ZERO;
        // The mask has four bits, one per channel, so 15 is the largest value and the row that
        // sets 16 is the first beyond it. That row spoils target 3, where blending is off, so
        // masks must be checked for targets other than the first and regardless of BlendEnable.
        for (UINT8& mask : desc.RenderTargetWriteMask) mask = D3D10_COLOR_WRITE_ENABLE_ALL;
        spoil(desc);
        return c.device->CreateBlendState(&desc, reinterpret_cast<ID3D10BlendState**>(out));
    };
}

// Fill modes are 2 and 3 and cull modes 1 to 3 in Direct3D 10, so the rows below try the values
// just outside: fill 1, cull 0 and cull 4.
Maker Rasterizer(std::function<void(D3D10_RASTERIZER_DESC&)> spoil) {
    return [spoil](const Context& c, void** out) {
        D3D10_RASTERIZER_DESC desc{D3D10_FILL_SOLID, D3D10_CULL_BACK, TRUE, 0, 0, 0, FALSE, FALSE, FALSE, FALSE};
        spoil(desc);
        return c.device->CreateRasterizerState(&desc, reinterpret_cast<ID3D10RasterizerState**>(out));
    };
}

// One maker for the three kinds of view: `create` is the device method to call and `resource`
// picks the resource out of the context once it exists. `spoil` fills the description and returns
// whether to pass it. Without a `spoil` the method gets a null description, which asks for the
// default view of the whole resource.
template <class Desc, class View>
Maker View_(HRESULT (ID3D10Device::*create)(ID3D10Resource*, const Desc*, View**),
            std::function<ID3D10Resource*(const Context&)> resource, std::function<bool(Desc&)> spoil = nullptr) {
    return [=](const Context& c, void** out) {
        Desc desc{};
        bool withDesc = spoil != nullptr && spoil(desc);
        return (c.device->*create)(resource(c), withDesc ? &desc : nullptr, reinterpret_cast<View**>(out));
    };
}

ID3D10Resource* ColourTexture(const Context& c) { return c.colourTexture; }
ID3D10Resource* DepthTexture(const Context& c) { return c.depthTexture; }
ID3D10Resource* ArrayTexture(const Context& c) { return c.arrayTexture; }
ID3D10Resource* ABuffer(const Context& c) { return c.buffer; }
// Stands for a call with a null resource.
ID3D10Resource* Nothing(const Context&) { return nullptr; }

// Sets the colour texture's own format first and then runs `fill`, so a row states just the fields
// it cares about and can still replace the format. The lambda returns true so that View_ passes
// the description on. Desc is named at the call because it cannot be deduced from a lambda.
template <class Desc>
auto Srv(std::function<void(Desc&)> fill) {
    return [fill](Desc& d) {
        d.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        fill(d);
        return true;
    };
}

// The same for render target views, with the type written out, so calls need no template argument.
auto Rtv(std::function<void(D3D10_RENDER_TARGET_VIEW_DESC&)> fill) {
    return [fill](D3D10_RENDER_TARGET_VIEW_DESC& d) {
        d.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        fill(d);
        return true;
    };
}

// `name` becomes part of the test's name, so it must be unique in the table and made of letters
// and digits, as GoogleTest demands.
struct Case {
    const char* name;
    Maker make;
    HRESULT expected;
};

// GoogleTest finds this by argument type and prints the row's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Pointers to virtual methods: a call through them still reaches the device's own override.
const auto kSrv = &ID3D10Device::CreateShaderResourceView;
const auto kRtv = &ID3D10Device::CreateRenderTargetView;
const auto kDsv = &ID3D10Device::CreateDepthStencilView;
using SrvDesc = D3D10_SHADER_RESOURCE_VIEW_DESC;

// Rows are grouped by the kind of object. E_NOTIMPL marks a description that is valid but not made
// here, E_INVALIDARG one that is wrong in itself, so a new row has to pick between them with care.
const Case kCases[] = {
    // The unspoilt descriptions, so that every row below fails for its own reason.
    {"BufferAsGiven", Buffer([](auto&, auto&) {}), S_OK},
    {"TextureAsGiven", Texture([](auto&, auto&) {}), S_OK},
    {"LayoutAsGiven", Layout([](auto&, auto&) {}), S_OK},
    {"BlendAsGiven", Blend([](auto&) {}), S_OK},
    {"RasterizerAsGiven", Rasterizer([](auto&) {}), S_OK},
    {"ShaderViewAsGiven", View_<SrvDesc>(kSrv, ColourTexture), S_OK},

    {"BufferOfZeroBytes", Buffer([](auto& d, auto&) { d.ByteWidth = 0; }), E_INVALIDARG},
    {"BufferBeyondTheSizeLimit", Buffer([](auto& d, auto& i) {
         // 134,217,744 bytes, 16 past 128 MiB. The size stays a multiple of 16, and default usage
         // without data leaves the size as the one thing to refuse.
         d.ByteWidth = (128u << 20) + 16;
         d.Usage = D3D10_USAGE_DEFAULT;
         i = nullptr;
     }),
     E_INVALIDARG},
    {"BufferWithoutBindFlags", Buffer([](auto& d, auto&) { d.BindFlags = 0; }), E_INVALIDARG},
    {"BufferWithUnknownBindFlag", Buffer([](auto& d, auto&) { d.BindFlags |= 0x1000; }), E_INVALIDARG},
    {"BufferAsRenderTarget", Buffer([](auto& d, auto&) { d.BindFlags = D3D10_BIND_RENDER_TARGET; }), E_INVALIDARG},
    {"ImmutableBufferWithoutData", Buffer([](auto&, auto& i) { i = nullptr; }), E_INVALIDARG},
    {"BufferDataWithoutMemory", Buffer([](auto&, auto& i) { i->pSysMem = nullptr; }), E_INVALIDARG},
    {"DynamicBufferWithoutCpuWrite", Buffer([](auto& d, auto&) { d.Usage = D3D10_USAGE_DYNAMIC; }), E_INVALIDARG},
    {"DefaultBufferWithCpuWrite", Buffer([](auto& d, auto&) {
         // CPU write access goes with dynamic or staging usage; the row above tries the opposite
         // mismatch, dynamic usage without it.
         d.Usage = D3D10_USAGE_DEFAULT;
         d.CPUAccessFlags = D3D10_CPU_ACCESS_WRITE;
     }),
     E_INVALIDARG},
    {"BufferOfUnknownUsage", Buffer([](auto& d, auto&) { d.Usage = static_cast<D3D10_USAGE>(9); }), E_INVALIDARG},
    {"ConstantBufferOfOddSize", Buffer([](auto& d, auto&) {
         // Constant buffers come in multiples of 16 bytes: 48 and 64 would fit, 60 does not.
         d.BindFlags = D3D10_BIND_CONSTANT_BUFFER;
         d.ByteWidth = 60;
     }),
     E_INVALIDARG},
    {"ConstantBufferAlsoVertexBuffer", Buffer([](auto& d, auto&) { d.BindFlags |= D3D10_BIND_CONSTANT_BUFFER; }),
     E_INVALIDARG},
    {"StagingBufferForCpuReadAndWrite", Buffer([](auto& d, auto& i) {
         // The accepted staging buffer: no bind flags, some CPU access. The next two rows each
         // break one of these conditions.
         d.Usage = D3D10_USAGE_STAGING;
         d.BindFlags = 0;
         d.CPUAccessFlags = D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE;
         i = nullptr;
     }),
     S_OK},
    {"StagingVertexBuffer", Buffer([](auto& d, auto& i) {
         // BindFlags keeps the vertex buffer flag of the given description, and a staging resource
         // cannot be bound to the pipeline.
         d.Usage = D3D10_USAGE_STAGING;
         d.CPUAccessFlags = D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE;
         i = nullptr;
     }),
     E_INVALIDARG},
    {"StagingBufferWithoutCpuAccess", Buffer([](auto& d, auto& i) {
         // Without CPU access a staging buffer could be neither read nor written by the CPU, which
         // is its whole use.
         d.Usage = D3D10_USAGE_STAGING;
         d.BindFlags = 0;
         i = nullptr;
     }),
     E_INVALIDARG},
    {"BufferWithMiscFlags", Buffer([](auto& d, auto&) { d.MiscFlags = D3D10_RESOURCE_MISC_GENERATE_MIPS; }),
     E_INVALIDARG},

    {"TextureOfZeroWidth", Texture([](auto& d, auto&) { d.Width = 0; }), E_INVALIDARG},
    {"TextureOfZeroHeight", Texture([](auto& d, auto&) { d.Height = 0; }), E_INVALIDARG},
    {"TextureBeyondTheSizeLimit", Texture([](auto& d, auto& i) {
         // One past 8192, the largest width of a 2D texture in Direct3D 10. The data is dropped
         // because kPixels covers just 2 x 2 pixels.
         d.Width = 8193;
         d.Usage = D3D10_USAGE_DEFAULT;
         i = nullptr;
     }),
     E_INVALIDARG},
    {"TextureOfUnknownFormat", Texture([](auto& d, auto&) { d.Format = static_cast<DXGI_FORMAT>(999); }), E_INVALIDARG},
    {"TextureWithMoreLevelsThanTheChain", Texture([](auto& d, auto& i) {
         // A 2 x 2 texture has two levels, 2 x 2 and 1 x 1, so three is one too many.
         d.MipLevels = 3;
         d.Usage = D3D10_USAGE_DEFAULT;
         i = nullptr;
     }),
     E_INVALIDARG},
    {"TextureOfNoArraySlices", Texture([](auto& d, auto&) { d.ArraySize = 0; }), E_INVALIDARG},
    {"ColourTextureAsDepthStencil", Texture([](auto& d, auto&) { d.BindFlags = D3D10_BIND_DEPTH_STENCIL; }),
     E_INVALIDARG},
    {"TextureAsVertexBuffer", Texture([](auto& d, auto&) { d.BindFlags = D3D10_BIND_VERTEX_BUFFER; }), E_INVALIDARG},
    {"DepthTextureAsShaderResource", Texture([](auto& d, auto& i) {
         // The shader resource flag stays from the given description, and this typed depth format
         // cannot be bound that way.
         d.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
         d.Usage = D3D10_USAGE_DEFAULT;
         i = nullptr;
     }),
     E_INVALIDARG},
    {"DepthTextureOfD32Float", Texture([](auto& d, auto& i) {
         // The accepted depth case, bound as depth stencil alone. A later row keeps the format but
         // leaves the shader resource flag in place and is refused.
         d.Format = DXGI_FORMAT_D32_FLOAT;
         d.BindFlags = D3D10_BIND_DEPTH_STENCIL;
         d.Usage = D3D10_USAGE_DEFAULT;
         i = nullptr;
     }),
     S_OK},
    {"DepthTextureOfD24S8WithTenMips", Texture([](auto& d, auto& i) {
         // The complete chain: 512 halves nine times down to 1, which makes ten levels. Eleven
         // would be too many.
         d.Width = d.Height = 512;
         d.MipLevels = 10;
         d.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
         d.BindFlags = D3D10_BIND_DEPTH_STENCIL;
         d.Usage = D3D10_USAGE_DEFAULT;
         i = nullptr;
     }),
     S_OK},
    {"RenderTargetArrayOfTwoSlices", Texture([](auto& d, auto& i) {
         // Accepted without data; the row after it asks for two slices with data and expects
         // E_NOTIMPL.
         d.ArraySize = 2;
         d.BindFlags = D3D10_BIND_RENDER_TARGET;
         d.Usage = D3D10_USAGE_DEFAULT;
         i = nullptr;
     }),
     S_OK},
    {"TextureArrayWithInitialData", Texture([](auto& d, auto&) { d.ArraySize = 2; }), E_NOTIMPL},
    {"DepthTextureOfD32FloatAsShaderResource", Texture([](auto& d, auto& i) {
         d.Format = DXGI_FORMAT_D32_FLOAT;
         d.Usage = D3D10_USAGE_DEFAULT;
         i = nullptr;
     }),
     E_INVALIDARG},
    {"TextureOfFourSamples", Texture([](auto& d, auto& i) {
         // Valid in Direct3D but not made by this layer, hence E_NOTIMPL. The two rows after it
         // are also multisampled but wrong in themselves, so those checks must come before the
         // answer that multisampling is not made.
         d.SampleDesc = {4, 0};
         d.BindFlags = D3D10_BIND_RENDER_TARGET;
         d.Usage = D3D10_USAGE_DEFAULT;
         i = nullptr;
     }),
     E_NOTIMPL},
    {"TextureOfFifteenSamples", Texture([](auto& d, auto& i) {
         d.SampleDesc = {15, 0};
         d.BindFlags = D3D10_BIND_RENDER_TARGET;
         d.Usage = D3D10_USAGE_DEFAULT;
         i = nullptr;
     }),
     E_INVALIDARG},
    {"TextureOfFourSamplesWithMips", Texture([](auto& d, auto& i) {
         // Two levels are a full chain for 2 x 2 pixels, so the count alone is fine; it is the
         // pairing with four samples that is invalid, as a multisampled texture has one level.
         d.SampleDesc = {4, 0};
         d.MipLevels = 2;
         d.BindFlags = D3D10_BIND_RENDER_TARGET;
         d.Usage = D3D10_USAGE_DEFAULT;
         i = nullptr;
     }),
     E_INVALIDARG},
    {"TextureOfOneSampleAtQualityOne", Texture([](auto& d, auto&) {
         // With a single sample, 0 is the only quality level.
         d.SampleDesc = {1, 1};
     }),
     E_INVALIDARG},
    {"TextureArrayBeyondTheLimit", Texture([](auto& d, auto& i) {
         // One past 512, the most slices a 2D texture array can have in Direct3D 10.
         d.ArraySize = 513;
         d.Usage = D3D10_USAGE_DEFAULT;
         i = nullptr;
     }),
     E_INVALIDARG},
    {"StagingTextureForCpuRead", Texture([](auto& d, auto& i) {
         // A valid description, unlike the next row, but staging is made for buffers and not for
         // textures, so the answer differs from the staging buffer's S_OK.
         d.Usage = D3D10_USAGE_STAGING;
         d.BindFlags = 0;
         d.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
         i = nullptr;
     }),
     E_NOTIMPL},
    {"StagingTextureAsShaderResource", Texture([](auto& d, auto& i) {
         // The shader resource flag is left in place. This must be refused as invalid before
         // staging textures are turned down as not made.
         d.Usage = D3D10_USAGE_STAGING;
         d.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
         i = nullptr;
     }),
     E_INVALIDARG},
    {"ImmutableTextureWithoutData", Texture([](auto&, auto& i) { i = nullptr; }), E_INVALIDARG},
    {"TexturePitchShorterThanARow", Texture([](auto&, auto& i) { i->SysMemPitch = 4; }), E_INVALIDARG},

    {"LayoutMissingASignatureInput", Layout([](auto& e, auto&) { e.pop_back(); }), E_INVALIDARG},
    {"LayoutWithAnotherSemanticIndex", Layout([](auto& e, auto&) { e[1].SemanticIndex = 1; }), E_INVALIDARG},
    {"LayoutWithUnknownFormat", Layout([](auto& e, auto&) { e[0].Format = DXGI_FORMAT_D24_UNORM_S8_UINT; }),
     E_INVALIDARG},
    {"LayoutWithTheSameElementTwice", Layout([](auto& e, auto&) { e.push_back(e[0]); }), E_INVALIDARG},
    {"LayoutBeyondTheLastSlot", Layout([](auto& e, auto&) { e[0].InputSlot = 16; }), E_INVALIDARG},
    {"LayoutWithoutSemanticName", Layout([](auto& e, auto&) { e[0].SemanticName = nullptr; }), E_INVALIDARG},
    {"LayoutAgainstACorruptSignature", Layout([](auto&, auto& s) { s.resize(s.size() - 3); }), E_INVALIDARG},
    {"LayoutAgainstNoSignature", Layout([](auto&, auto& s) { s.clear(); }), E_INVALIDARG},

    {"BlendOfFactorZero", Blend([](auto& d) { d.SrcBlend = static_cast<D3D10_BLEND>(0); }), E_INVALIDARG},
    {"BlendOfUnknownFactor", Blend([](auto& d) { d.DestBlend = static_cast<D3D10_BLEND>(40); }), E_INVALIDARG},
    {"AlphaBlendOfAColourFactor", Blend([](auto& d) { d.SrcBlendAlpha = D3D10_BLEND_SRC_COLOR; }), E_INVALIDARG},
    {"BlendOfUnknownOperation", Blend([](auto& d) { d.BlendOpAlpha = static_cast<D3D10_BLEND_OP>(6); }), E_INVALIDARG},
    {"BlendWriteMaskBeyondRgba", Blend([](auto& d) { d.RenderTargetWriteMask[3] = 16; }), E_INVALIDARG},

    {"RasterizerOfUnknownFill", Rasterizer([](auto& d) { d.FillMode = static_cast<D3D10_FILL_MODE>(1); }),
     E_INVALIDARG},
    {"RasterizerOfCullZero", Rasterizer([](auto& d) { d.CullMode = static_cast<D3D10_CULL_MODE>(0); }), E_INVALIDARG},
    {"RasterizerOfUnknownCull", Rasterizer([](auto& d) { d.CullMode = static_cast<D3D10_CULL_MODE>(4); }),
     E_INVALIDARG},

    {"ShaderViewOfNothing", View_<SrvDesc>(kSrv, Nothing), E_INVALIDARG},
    {"ShaderViewOfABuffer", View_<SrvDesc>(kSrv, ABuffer), E_INVALIDARG},
    {"ShaderViewOfADepthTexture", View_<SrvDesc>(kSrv, DepthTexture), E_INVALIDARG},
    {"ShaderViewOfAnotherDimension", View_<SrvDesc>(kSrv, ColourTexture, Srv<SrvDesc>([](auto& d) {
                                                        // The mip range {0, 1} is right for the texture,
                                                        // which leaves the dimension as the reason to
                                                        // refuse.
                                                        d.ViewDimension = D3D10_SRV_DIMENSION_UNKNOWN;
                                                        d.Texture2D = {0, 1};
                                                    })),
     E_INVALIDARG},
    {"ShaderViewPastTheLastLevel", View_<SrvDesc>(kSrv, ColourTexture, Srv<SrvDesc>([](auto& d) {
                                                      d.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE2D;
                                                      // Most detailed level 1, one level: the texture has
                                                      // level 0 alone, so the range starts past its end.
                                                      d.Texture2D = {1, 1};
                                                  })),
     E_INVALIDARG},
    {"ShaderViewInAnotherFormat", View_<SrvDesc>(kSrv, ColourTexture, Srv<SrvDesc>([](auto& d) {
                                                     d.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE2D;
                                                     d.Texture2D = {0, 1};
                                                     // Replaces the format that Srv has just set. Both
                                                     // formats take 32 bits a pixel, but a texture
                                                     // created with a typed format cannot be viewed as a
                                                     // different type, so equal size is not enough.
                                                     d.Format = DXGI_FORMAT_R32_FLOAT;
                                                 })),
     E_INVALIDARG},
    {"TargetViewOfADepthTexture", View_<D3D10_RENDER_TARGET_VIEW_DESC>(kRtv, DepthTexture), E_INVALIDARG},
    {"TargetViewOfABuffer", View_<D3D10_RENDER_TARGET_VIEW_DESC>(kRtv, ABuffer), E_INVALIDARG},
    {"DepthViewOfAColourTexture", View_<D3D10_DEPTH_STENCIL_VIEW_DESC>(kDsv, ColourTexture), E_INVALIDARG},
    {"TargetViewOfAWholeArray", View_<D3D10_RENDER_TARGET_VIEW_DESC>(kRtv, ArrayTexture), S_OK},
    {"TargetViewOfTheSecondSlice", View_<D3D10_RENDER_TARGET_VIEW_DESC>(kRtv, ArrayTexture, Rtv([](auto& d) {
                                                                            d.ViewDimension =
                                                                                D3D10_RTV_DIMENSION_TEXTURE2DARRAY;
                                                                            // Level 0, first slice 1, one slice: the second and
                                                                            // last slice of the array.
                                                                            d.Texture2DArray = {0, 1, 1};
                                                                        })),
     S_OK},
    {"TargetViewPastTheLastSlice", View_<D3D10_RENDER_TARGET_VIEW_DESC>(kRtv, ArrayTexture, Rtv([](auto& d) {
                                                                            d.ViewDimension =
                                                                                D3D10_RTV_DIMENSION_TEXTURE2DARRAY;
                                                                            // The first slice exists but the range runs past the
                                                                            // end: 1 + 2 = 3 slices are needed and the array has
                                                                            // 2. Checking the first slice alone would let this
                                                                            // through.
                                                                            d.Texture2DArray = {0, 1, 2};
                                                                        })),
     E_INVALIDARG},
    {"TargetViewOfNoSlices", View_<D3D10_RENDER_TARGET_VIEW_DESC>(kRtv, ArrayTexture, Rtv([](auto& d) {
                                                                      d.ViewDimension =
                                                                          D3D10_RTV_DIMENSION_TEXTURE2DARRAY;
                                                                      // The start is valid, so an empty range has to be
                                                                      // refused for its count of zero.
                                                                      d.Texture2DArray = {0, 0, 0};
                                                                  })),
     E_INVALIDARG},
    {"TargetViewPastTheLastLevel", View_<D3D10_RENDER_TARGET_VIEW_DESC>(kRtv, ColourTexture, Rtv([](auto& d) {
                                                                            d.ViewDimension =
                                                                                D3D10_RTV_DIMENSION_TEXTURE2D;
                                                                            // Level 1 of a texture that has just level 0.
                                                                            d.Texture2D = {1};
                                                                        })),
     E_INVALIDARG},
    {"ShaderViewOfATextureArray", View_<SrvDesc>(kSrv, ArrayTexture), E_NOTIMPL},
};

// Joins the fixture that supplies the device with the row given by GetParam; each row runs as its
// own test.
class BadDescriptionTest : public GlDeviceTest, public ::testing::WithParamInterface<Case> {};

// Makes the context's resources, runs the row's maker once and checks both the result and the
// output pointer. The resources here must be created successfully, or the row would fail for a
// reason that is not its own.
TEST_P(BadDescriptionTest, GivesTheResultAndAnObjectOnlyOnSuccess) {
    // One mip level, with both bind flags, so shader and render target views are allowed and view
    // rows fail just for what they change. Level 1 is already out of range.
    D3D10_TEXTURE2D_DESC colourDesc{2,
                                    2,
                                    1,
                                    1,
                                    DXGI_FORMAT_R8G8B8A8_UNORM,
                                    {1, 0},
                                    D3D10_USAGE_DEFAULT,
                                    D3D10_BIND_SHADER_RESOURCE | D3D10_BIND_RENDER_TARGET,
                                    0,
                                    0};
    ID3D10Texture2D* colour = nullptr;
    ASSERT_EQ(device->CreateTexture2D(&colourDesc, nullptr, &colour), S_OK);
    owned.push_back(colour);
    D3D10_TEXTURE2D_DESC arrayDesc = colourDesc;
    // Otherwise the same as the colour texture, so slices 0 and 1 exist and slice 2 does not.
    arrayDesc.ArraySize = 2;
    ID3D10Texture2D* array = nullptr;
    ASSERT_EQ(device->CreateTexture2D(&arrayDesc, nullptr, &array), S_OK);
    owned.push_back(array);
    ID3D10Buffer* buffer = BindVertices(FullQuad(0.5f), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    Context context{device, colour, depthBuffer, array, buffer, &program.signature};

    // An address that is neither null nor a real object tells an output left untouched from one
    // that was cleared and from one that was filled.
    void* made = reinterpret_cast<void*>(0x1);  // must be overwritten either way
    HRESULT result = GetParam().make(context, &made);
    EXPECT_EQ(result, GetParam().expected);
    if (SUCCEEDED(GetParam().expected)) {
        // These are assertions that end the test, because Release on a null pointer or on the
        // marker would crash it.
        ASSERT_NE(made, nullptr);
        ASSERT_NE(made, reinterpret_cast<void*>(0x1));
        // Creation hands over one reference, which is given back here. The cast from void* works
        // for every kind of object because these interfaces derive in a single line from IUnknown.
        static_cast<IUnknown*>(made)->Release();
    } else {
        EXPECT_EQ(made, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Creation, BadDescriptionTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// QueryInterface on a texture, as DXGI answers it: a texture of one mip
// level and one slice is also a surface, any other is not.
struct InterfaceCase {
    // The two counts shape the texture, and `iid` is the interface asked of it. It points at the
    // global constant, which lets the test recognise the surface rows by address.
    const char* name;
    UINT mipLevels;
    UINT arraySize;
    const IID* iid;
    HRESULT expected;
};

void PrintTo(const InterfaceCase& c, std::ostream* os) { *os << c.name; }

const InterfaceCase kInterfaceCases[] = {
    {"SurfaceOfOneLevelAndOneSlice", 1, 1, &IID_IDXGISurface, S_OK},
    {"SurfaceOfTwoLevels", 2, 1, &IID_IDXGISurface, E_NOINTERFACE},
    {"SurfaceOfTwoSlices", 1, 2, &IID_IDXGISurface, E_NOINTERFACE},
    {"TextureOfATexture", 2, 2, &IID_ID3D10Texture2D, S_OK},
    {"BufferOfATexture", 1, 1, &IID_ID3D10Buffer, E_NOINTERFACE},
};

class TextureInterfaceTest : public GlDeviceTest, public ::testing::WithParamInterface<InterfaceCase> {};

// Checks the answer of QueryInterface and also the reference counts, so a lost or surplus
// reference fails the test too.
TEST_P(TextureInterfaceTest, GivesTheResultAndAnObjectOnlyOnSuccess) {
    const InterfaceCase& c = GetParam();
    // Width and height differ so that a surface description with the two swapped is noticed. 4 x 2
    // pixels allow three levels, so the two asked for by some rows are valid.
    D3D10_TEXTURE2D_DESC desc{4,
                              2,
                              c.mipLevels,
                              c.arraySize,
                              DXGI_FORMAT_R8G8B8A8_UNORM,
                              {1, 0},
                              D3D10_USAGE_DEFAULT,
                              D3D10_BIND_RENDER_TARGET,
                              0,
                              0};
    ID3D10Texture2D* texture = nullptr;
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, &texture), S_OK);
    void* made = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(texture->QueryInterface(*c.iid, &made), c.expected);
    // A refused interface must clear the output, which held the marker before the call.
    if (FAILED(c.expected)) {
        EXPECT_EQ(made, nullptr);
    } else {
        ASSERT_NE(made, nullptr);
        auto* unknown = static_cast<IUnknown*>(made);
        // One object: the same identity, one count.
        void* identity = nullptr;
        void* textureIdentity = nullptr;
        // COM requires that asking for IUnknown through whichever interface of one object gives
        // the same pointer, so comparing these two shows whether the surface is the texture itself
        // or a separate object.
        ASSERT_EQ(unknown->QueryInterface(IID_IUnknown, &identity), S_OK);
        ASSERT_EQ(texture->QueryInterface(IID_IUnknown, &textureIdentity), S_OK);
        EXPECT_EQ(identity, textureIdentity);
        // Both queries added a reference. The count went from 2, for the texture and `made`, to 4,
        // and these two calls bring it back to 2.
        static_cast<IUnknown*>(identity)->Release();
        static_cast<IUnknown*>(textureIdentity)->Release();
        // Runs for the surface row alone; the other successful row asks for the texture interface,
        // which has no such description.
        if (c.iid == &IID_IDXGISurface) {
            DXGI_SURFACE_DESC surface{};
            ASSERT_EQ(static_cast<IDXGISurface*>(made)->GetDesc(&surface), S_OK);
            EXPECT_EQ(surface.Width, 4u);
            EXPECT_EQ(surface.Height, 2u);
            EXPECT_EQ(surface.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
            EXPECT_EQ(surface.SampleDesc.Count, 1u);
        }
        // Release returns the count that is left: 1, the texture's own reference. A surface with a
        // count of its own would give 0 here.
        EXPECT_EQ(unknown->Release(), 1u);
    }
    // Reaches 0 on the refused path as well, which shows that a failed query added no reference.
    EXPECT_EQ(texture->Release(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Interfaces, TextureInterfaceTest, ::testing::ValuesIn(kInterfaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

using NullOutputTest = GlDeviceTest;

// With no output pointer there is nothing to clear or fill, so the calls must return an error
// without writing through it. The buffer and rasterizer descriptions are valid, which leaves the
// null output as the reason; the last call has no description either.
TEST_F(NullOutputTest, CreationWithoutAPlaceForTheObjectIsRefused) {
    D3D10_BUFFER_DESC bufferDesc{64, D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0};
    D3D10_RASTERIZER_DESC rasterDesc{D3D10_FILL_SOLID, D3D10_CULL_BACK, FALSE, 0, 0, 0, TRUE, FALSE, FALSE, FALSE};
    EXPECT_EQ(device->CreateBuffer(&bufferDesc, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(device->CreateRasterizerState(&rasterDesc, nullptr), E_INVALIDARG);
    EXPECT_EQ(device->CreateRenderTargetView(depthBuffer, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(device->CreateTexture2D(nullptr, nullptr, nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace d3d10test
