// The subset of Direct3D 10 and DXGI that the show uses, declared for Linux and
// implemented on OpenGL 3.3 core in this folder. Names, values and signatures
// are the platform's; interfaces are abstract classes with reference counts so
// that tests can put a recording device under the show's code.
//
// What the layer implements:
//   - D3D10CreateDeviceAndSwapChain: one hardware device on the default
//     adapter, with a swap chain of R8G8B8A8_UNORM on a window of win32/.
//   - Buffers: vertex, index and constant; default, immutable and dynamic
//     usage; Map with WRITE_DISCARD (never waits: storage is renamed) and
//     WRITE_NO_OVERWRITE; staging buffers in CPU memory, mapped to read and
//     write.
//   - 2D textures and texture arrays of R8G8B8A8_UNORM with any mip count,
//     D24_UNORM_S8_UINT and D32_FLOAT depth textures and arrays with any mip
//     count; render-target and depth-stencil views of one mip level and a
//     range of slices, shader-resource views of a whole 2D texture; a texture
//     of one level and one slice is also an IDXGISurface.
//   - Input layouts of float, R8G8B8A8_UNORM and R32_UINT elements, matched
//     by semantic against a pass's input signature.
//   - Blend and rasterizer states, viewports, the input-assembler bindings,
//     clears, Draw and DrawIndexed (32-bit indices), ClearState, Present.
//   - State reaches GL lazily, at the next draw, and only where it differs.
// What it refuses with E_NOTIMPL (valid Direct3D 10, not made here):
//   - multisampling (2, 4 or 8 samples);
//   - staging textures; buffers bound as shader resources or stream output;
//   - texture formats other than R8G8B8A8_UNORM, D24_UNORM_S8_UINT and
//     D32_FLOAT among those declared here and the other depth formats;
//   - texture arrays with initial data, dynamic or misc-flagged textures,
//     depth-stencil textures with initial data;
//   - shader-resource views of texture arrays or of part of the chain.
// Bad descriptions get E_INVALIDARG; neither refusal creates anything.
#pragma once

#include <cstdint>

#include "win32/windows.h"

// ---- Results --------------------------------------------------------------
typedef int32_t HRESULT;

// The sign bit marks failure, so S_FALSE, which is 1, passes as success. Comparing with S_OK is
// therefore a stricter test than SUCCEEDED.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

#define S_OK static_cast<HRESULT>(0)
#define S_FALSE static_cast<HRESULT>(1)
// The cast brings the unsigned literal into the signed range: 0x80004001 becomes -2147467263,
// which is what makes FAILED true for it.
#define E_NOTIMPL static_cast<HRESULT>(0x80004001u)
#define E_NOINTERFACE static_cast<HRESULT>(0x80004002u)
#define E_POINTER static_cast<HRESULT>(0x80004003u)
#define E_FAIL static_cast<HRESULT>(0x80004005u)
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000Eu)
#define E_INVALIDARG static_cast<HRESULT>(0x80070057u)
#define DXGI_ERROR_INVALID_CALL static_cast<HRESULT>(0x887A0001u)
#define DXGI_ERROR_UNSUPPORTED static_cast<HRESULT>(0x887A0004u)
#define D3D10_ERROR_FILE_NOT_FOUND static_cast<HRESULT>(0x88790002u)

// ---- Interface identifiers ------------------------------------------------
struct GUID {
    // The fields take 4 + 2 + 2 + 8 = 16 bytes and leave no padding between them.
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
typedef GUID IID;
typedef const IID& REFIID;

// Compares field by field and stops at the first difference. The texture, buffer and resource
// identifiers below differ only in Data1, so that field alone tells them apart.
inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}

// Being inline, each identifier is a single object shared by all sources that include this header,
// so no source file has to define it.
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_ID3D10Texture2D = {
    0x9B7E4C04, 0x342C, 0x4106, {0xA1, 0x9F, 0x4F, 0x27, 0x04, 0xF6, 0x89, 0xF0}};
inline constexpr IID IID_ID3D10Buffer = {0x9B7E4C02, 0x342C, 0x4106, {0xA1, 0x9F, 0x4F, 0x27, 0x04, 0xF6, 0x89, 0xF0}};
inline constexpr IID IID_ID3D10Resource = {
    0x9B7E4C01, 0x342C, 0x4106, {0xA1, 0x9F, 0x4F, 0x27, 0x04, 0xF6, 0x89, 0xF0}};
inline constexpr IID IID_IDXGISurface = {0xCAFCB56C, 0x6AC3, 0x4889, {0xBF, 0x47, 0x9E, 0x23, 0xBB, 0xD2, 0x60, 0xEC}};

class IUnknown {
public:
    // By COM rules a successful query hands the caller a reference of its own, to be given back
    // with Release(). The pointer written to object has the type that riid names, which the
    // compiler cannot check through void**.
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    // COM treats the returned count as a diagnostic value; program logic should not depend on it.
    virtual ULONG Release() = 0;

protected:
    // Protected, so code holding an interface pointer cannot delete the object and has to give up
    // its reference through Release().
    virtual ~IUnknown() = default;
};

// ---- Enumerations -----------------------------------------------------------
enum DXGI_FORMAT : UINT {
    // With a fixed underlying type, a variable of this enumeration can hold any UINT and not just
    // the names listed, so a switch over it needs an answer for other values too. The same goes
    // for the enumerations below.
    DXGI_FORMAT_UNKNOWN = 0,
    DXGI_FORMAT_R32G32B32A32_FLOAT = 2,
    DXGI_FORMAT_R32G32B32_FLOAT = 6,
    DXGI_FORMAT_R32G32_FLOAT = 16,
    DXGI_FORMAT_D32_FLOAT_S8X24_UINT = 20,
    DXGI_FORMAT_R8G8B8A8_UNORM = 28,
    DXGI_FORMAT_D32_FLOAT = 40,
    DXGI_FORMAT_R32_FLOAT = 41,
    DXGI_FORMAT_R32_UINT = 42,
    DXGI_FORMAT_D24_UNORM_S8_UINT = 45,
    DXGI_FORMAT_D16_UNORM = 55,
    DXGI_FORMAT_R16_UINT = 57,
};

// In Direct3D the usage decides who may touch the memory: immutable contents must be given at
// creation, dynamic ones are written by the CPU through Map, and staging resources serve for
// copies and CPU reads.
enum D3D10_USAGE : UINT {
    D3D10_USAGE_DEFAULT = 0,
    D3D10_USAGE_IMMUTABLE = 1,
    D3D10_USAGE_DYNAMIC = 2,
    D3D10_USAGE_STAGING = 3,
};

// These are bits to be combined, which is why the descriptions hold them as a plain UINT. A
// texture that is rendered to and then sampled has 0x20 | 0x8 = 0x28.
enum D3D10_BIND_FLAG : UINT {
    D3D10_BIND_VERTEX_BUFFER = 0x1,
    D3D10_BIND_INDEX_BUFFER = 0x2,
    D3D10_BIND_CONSTANT_BUFFER = 0x4,
    D3D10_BIND_SHADER_RESOURCE = 0x8,
    D3D10_BIND_STREAM_OUTPUT = 0x10,
    D3D10_BIND_RENDER_TARGET = 0x20,
    D3D10_BIND_DEPTH_STENCIL = 0x40,
};

enum D3D10_CPU_ACCESS_FLAG : UINT {
    D3D10_CPU_ACCESS_WRITE = 0x10000,
    D3D10_CPU_ACCESS_READ = 0x20000,
};

enum D3D10_RESOURCE_MISC_FLAG : UINT {
    D3D10_RESOURCE_MISC_GENERATE_MIPS = 0x1,
};

// Compare these as whole values, not as bits: READ_WRITE is READ | WRITE, but WRITE_NO_OVERWRITE
// is 5 and so shares bit 0 with READ although it does not read.
enum D3D10_MAP : UINT {
    D3D10_MAP_READ = 1,
    D3D10_MAP_WRITE = 2,
    D3D10_MAP_READ_WRITE = 3,
    D3D10_MAP_WRITE_DISCARD = 4,
    D3D10_MAP_WRITE_NO_OVERWRITE = 5,
};

enum D3D10_CLEAR_FLAG : UINT {
    D3D10_CLEAR_DEPTH = 0x1,
    D3D10_CLEAR_STENCIL = 0x2,
};

enum D3D10_PRIMITIVE_TOPOLOGY : UINT {
    D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED = 0,
    D3D10_PRIMITIVE_TOPOLOGY_POINTLIST = 1,
    D3D10_PRIMITIVE_TOPOLOGY_LINELIST = 2,
    D3D10_PRIMITIVE_TOPOLOGY_LINESTRIP = 3,
    D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST = 4,
    D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP = 5,
};

enum D3D10_INPUT_CLASSIFICATION : UINT {
    D3D10_INPUT_PER_VERTEX_DATA = 0,
    D3D10_INPUT_PER_INSTANCE_DATA = 1,
};

// Numbering starts at 1 and skips 12 and 13, so a zero-filled blend description names no factor at
// all. The blend operations start at 1 too.
enum D3D10_BLEND : UINT {
    D3D10_BLEND_ZERO = 1,
    D3D10_BLEND_ONE = 2,
    D3D10_BLEND_SRC_COLOR = 3,
    D3D10_BLEND_INV_SRC_COLOR = 4,
    D3D10_BLEND_SRC_ALPHA = 5,
    D3D10_BLEND_INV_SRC_ALPHA = 6,
    D3D10_BLEND_DEST_ALPHA = 7,
    D3D10_BLEND_INV_DEST_ALPHA = 8,
    D3D10_BLEND_DEST_COLOR = 9,
    D3D10_BLEND_INV_DEST_COLOR = 10,
    D3D10_BLEND_SRC_ALPHA_SAT = 11,
    D3D10_BLEND_BLEND_FACTOR = 14,
    D3D10_BLEND_INV_BLEND_FACTOR = 15,
};

enum D3D10_BLEND_OP : UINT {
    D3D10_BLEND_OP_ADD = 1,
    D3D10_BLEND_OP_SUBTRACT = 2,
    D3D10_BLEND_OP_REV_SUBTRACT = 3,
    D3D10_BLEND_OP_MIN = 4,
    D3D10_BLEND_OP_MAX = 5,
};

// ALL is 1 + 2 + 4 + 8 = 15. A mask of 7 writes colour and keeps the alpha already in the target.
enum D3D10_COLOR_WRITE_ENABLE : UINT {
    D3D10_COLOR_WRITE_ENABLE_RED = 1,
    D3D10_COLOR_WRITE_ENABLE_GREEN = 2,
    D3D10_COLOR_WRITE_ENABLE_BLUE = 4,
    D3D10_COLOR_WRITE_ENABLE_ALPHA = 8,
    D3D10_COLOR_WRITE_ENABLE_ALL = 15,
};

// Starts at 2, and the cull modes start at 1, so a zero-filled rasterizer description names
// neither a fill nor a cull mode.
enum D3D10_FILL_MODE : UINT {
    D3D10_FILL_WIREFRAME = 2,
    D3D10_FILL_SOLID = 3,
};

enum D3D10_CULL_MODE : UINT {
    D3D10_CULL_NONE = 1,
    D3D10_CULL_FRONT = 2,
    D3D10_CULL_BACK = 3,
};

enum D3D10_DRIVER_TYPE : UINT {
    D3D10_DRIVER_TYPE_HARDWARE = 0,
    D3D10_DRIVER_TYPE_REFERENCE = 1,
    D3D10_DRIVER_TYPE_NULL = 2,
    D3D10_DRIVER_TYPE_SOFTWARE = 3,
    D3D10_DRIVER_TYPE_WARP = 5,
};

enum D3D10_RESOURCE_DIMENSION : UINT {
    D3D10_RESOURCE_DIMENSION_UNKNOWN = 0,
    D3D10_RESOURCE_DIMENSION_BUFFER = 1,
    D3D10_RESOURCE_DIMENSION_TEXTURE1D = 2,
    D3D10_RESOURCE_DIMENSION_TEXTURE2D = 3,
    D3D10_RESOURCE_DIMENSION_TEXTURE3D = 4,
};

enum D3D10_SRV_DIMENSION : UINT {
    D3D10_SRV_DIMENSION_UNKNOWN = 0,
    D3D10_SRV_DIMENSION_TEXTURE2D = 4,
    D3D10_SRV_DIMENSION_TEXTURE2DARRAY = 5,
};

enum D3D10_RTV_DIMENSION : UINT {
    D3D10_RTV_DIMENSION_UNKNOWN = 0,
    D3D10_RTV_DIMENSION_TEXTURE2D = 4,
    D3D10_RTV_DIMENSION_TEXTURE2DARRAY = 5,
};

// The numbers differ from the other view dimensions: 4 means a texture array here but a plain 2D
// texture for shader-resource and render-target views. A dimension must not be cast from one
// enumeration to another.
enum D3D10_DSV_DIMENSION : UINT {
    D3D10_DSV_DIMENSION_UNKNOWN = 0,
    D3D10_DSV_DIMENSION_TEXTURE2D = 3,
    D3D10_DSV_DIMENSION_TEXTURE2DARRAY = 4,
};

enum DXGI_MODE_SCANLINE_ORDER : UINT {
    DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED = 0,
    DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE = 1,
};

enum DXGI_MODE_SCALING : UINT {
    DXGI_MODE_SCALING_UNSPECIFIED = 0,
    DXGI_MODE_SCALING_CENTERED = 1,
    DXGI_MODE_SCALING_STRETCHED = 2,
};

enum DXGI_SWAP_EFFECT : UINT {
    DXGI_SWAP_EFFECT_DISCARD = 0,
    DXGI_SWAP_EFFECT_SEQUENTIAL = 1,
};

// These bits are a separate set from D3D10_BIND_FLAG. 0x10 is shader input here but stream output
// there, so the two must not be mixed even though 0x20 means a render target in both.
typedef UINT DXGI_USAGE;
#define DXGI_USAGE_SHADER_INPUT 0x00000010u
#define DXGI_USAGE_RENDER_TARGET_OUTPUT 0x00000020u

#define D3D10_SDK_VERSION 29
// The blend description's arrays write this 8 out as a literal and GlStateCache has its own
// kTargets, so the three have to agree.
#define D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT 8
#define D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT 16
#define D3D10_DEFAULT_SAMPLE_MASK 0xffffffffu
// As AlignedByteOffset, this asks for the element to follow the previous one in its slot. After an
// R32G32B32_FLOAT at offset 0, which takes 12 bytes, an R32G32_FLOAT lands at 12 and the next
// element at 20.
#define D3D10_APPEND_ALIGNED_ELEMENT 0xffffffffu

// ---- Descriptions -----------------------------------------------------------
struct DXGI_RATIONAL {
    // A fraction can express rates that are not whole numbers: 60000 / 1001 is about 59.94 Hz.
    UINT Numerator;
    UINT Denominator;
};

struct DXGI_MODE_DESC {
    UINT Width;
    UINT Height;
    DXGI_RATIONAL RefreshRate;
    DXGI_FORMAT Format;
    DXGI_MODE_SCANLINE_ORDER ScanlineOrdering;
    DXGI_MODE_SCALING Scaling;
};

struct DXGI_SAMPLE_DESC {
    UINT Count;
    UINT Quality;
};

struct DXGI_SWAP_CHAIN_DESC {
    DXGI_MODE_DESC BufferDesc;
    DXGI_SAMPLE_DESC SampleDesc;
    DXGI_USAGE BufferUsage;
    UINT BufferCount;
    HWND OutputWindow;
    BOOL Windowed;
    DXGI_SWAP_EFFECT SwapEffect;
    UINT Flags;
};

struct D3D10_BUFFER_DESC {
    UINT ByteWidth;
    D3D10_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
};

struct D3D10_SUBRESOURCE_DATA {
    const void* pSysMem;
    // Bytes from the start of one row to the start of the next, which may exceed the row's own
    // size. A tightly packed R8G8B8A8 row of 256 texels has a pitch of 256 * 4 = 1024. Direct3D
    // gives it no meaning for buffers.
    UINT SysMemPitch;
    UINT SysMemSlicePitch;
};

struct D3D10_TEXTURE2D_DESC {
    UINT Width;
    UINT Height;
    // In Direct3D 0 asks for the full chain down to 1x1. A 256x64 texture then has 9 levels, since
    // the larger side sets the count.
    UINT MipLevels;
    UINT ArraySize;
    DXGI_FORMAT Format;
    DXGI_SAMPLE_DESC SampleDesc;
    D3D10_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
};

struct D3D10_TEX2D_SRV {
    UINT MostDetailedMip;
    UINT MipLevels;
};

struct D3D10_TEX2D_ARRAY_SRV {
    UINT MostDetailedMip;
    UINT MipLevels;
    UINT FirstArraySlice;
    UINT ArraySize;
};

struct D3D10_SHADER_RESOURCE_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D10_SRV_DIMENSION ViewDimension;
    // ViewDimension says which member is in use and has to be set to match. Both members begin
    // with MostDetailedMip and MipLevels, but the slice fields exist only in the array form.
    union {
        D3D10_TEX2D_SRV Texture2D;
        D3D10_TEX2D_ARRAY_SRV Texture2DArray;
    };
};

struct D3D10_TEX2D_RTV {
    UINT MipSlice;
};

struct D3D10_TEX2D_ARRAY_RTV {
    UINT MipSlice;
    UINT FirstArraySlice;
    UINT ArraySize;
};

struct D3D10_RENDER_TARGET_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D10_RTV_DIMENSION ViewDimension;
    // MipSlice opens both members, while FirstArraySlice and ArraySize carry meaning only when
    // ViewDimension names the array form.
    union {
        D3D10_TEX2D_RTV Texture2D;
        D3D10_TEX2D_ARRAY_RTV Texture2DArray;
    };
};

struct D3D10_TEX2D_DSV {
    UINT MipSlice;
};

struct D3D10_TEX2D_ARRAY_DSV {
    UINT MipSlice;
    UINT FirstArraySlice;
    UINT ArraySize;
};

struct D3D10_DEPTH_STENCIL_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D10_DSV_DIMENSION ViewDimension;
    union {
        D3D10_TEX2D_DSV Texture2D;
        D3D10_TEX2D_ARRAY_DSV Texture2DArray;
    };
};

struct DXGI_SURFACE_DESC {
    UINT Width;
    UINT Height;
    DXGI_FORMAT Format;
    DXGI_SAMPLE_DESC SampleDesc;
};

struct D3D10_VIEWPORT {
    // Direct3D measures the corner from the top left with y growing downwards, whereas GL window
    // coordinates start at the bottom left. The corner is signed, so a viewport can begin outside
    // the target.
    INT TopLeftX;
    INT TopLeftY;
    UINT Width;
    UINT Height;
    FLOAT MinDepth;
    FLOAT MaxDepth;
};

struct D3D10_INPUT_ELEMENT_DESC {
    // Just the pointer is stored here, so the string has to stay alive at least until
    // CreateInputLayout has returned.
    LPCSTR SemanticName;
    UINT SemanticIndex;
    DXGI_FORMAT Format;
    UINT InputSlot;
    UINT AlignedByteOffset;
    D3D10_INPUT_CLASSIFICATION InputSlotClass;
    // Counts instances drawn per step of the data, so in Direct3D it must be 0 for per-vertex
    // elements.
    UINT InstanceDataStepRate;
};

struct D3D10_BLEND_DESC {
    BOOL AlphaToCoverageEnable;
    BOOL BlendEnable[8];
    // One equation serves every target that has blending on, so two targets cannot blend
    // differently within one draw. Colour and alpha do have separate factors and operations.
    D3D10_BLEND SrcBlend;
    D3D10_BLEND DestBlend;
    D3D10_BLEND_OP BlendOp;
    D3D10_BLEND SrcBlendAlpha;
    D3D10_BLEND DestBlendAlpha;
    D3D10_BLEND_OP BlendOpAlpha;
    UINT8 RenderTargetWriteMask[8];
};

struct D3D10_RASTERIZER_DESC {
    D3D10_FILL_MODE FillMode;
    D3D10_CULL_MODE CullMode;
    BOOL FrontCounterClockwise;
    // Counted in the smallest steps of the depth buffer, not in depth units. With 24-bit depth a
    // step is 1 / 2^24, so a bias of 16 moves depth by about 0.00000095.
    INT DepthBias;
    FLOAT DepthBiasClamp;
    FLOAT SlopeScaledDepthBias;
    BOOL DepthClipEnable;
    BOOL ScissorEnable;
    BOOL MultisampleEnable;
    BOOL AntialiasedLineEnable;
};

// ---- Interfaces -------------------------------------------------------------
class ID3D10Device;

class ID3D10DeviceChild : public IUnknown {
public:
    // Following the COM convention for getters, the device comes back with a reference added that
    // the caller must release.
    virtual void GetDevice(ID3D10Device** device) = 0;
};

class ID3D10Resource : public ID3D10DeviceChild {
public:
    virtual void GetType(D3D10_RESOURCE_DIMENSION* dimension) = 0;
};

class ID3D10Buffer : public ID3D10Resource {
public:
    // The pointer is good until Unmap(), so each successful Map needs its Unmap. After
    // WRITE_DISCARD the old contents are undefined and everything a later draw reads must be
    // written again; with WRITE_NO_OVERWRITE the caller promises not to touch data that earlier
    // draws may still use.
    virtual HRESULT Map(D3D10_MAP mapType, UINT mapFlags, void** data) = 0;
    virtual void Unmap() = 0;
    virtual void GetDesc(D3D10_BUFFER_DESC* desc) = 0;
};

class ID3D10Texture2D : public ID3D10Resource {
public:
    virtual void GetDesc(D3D10_TEXTURE2D_DESC* desc) = 0;
};

class ID3D10View : public ID3D10DeviceChild {
public:
    virtual void GetResource(ID3D10Resource** resource) = 0;
};

// The view types add no methods, but being distinct they let the compiler reject a depth view
// passed where a render target is expected.
class ID3D10RenderTargetView : public ID3D10View {};
class ID3D10DepthStencilView : public ID3D10View {};
class ID3D10ShaderResourceView : public ID3D10View {};

class ID3D10InputLayout : public ID3D10DeviceChild {};

class ID3D10BlendState : public ID3D10DeviceChild {
public:
    virtual void GetDesc(D3D10_BLEND_DESC* desc) = 0;
};

class ID3D10RasterizerState : public ID3D10DeviceChild {
public:
    virtual void GetDesc(D3D10_RASTERIZER_DESC* desc) = 0;
};

// Create methods report through an HRESULT and hand the new object out through their last
// parameter, as a reference the caller owns. Binding and drawing methods return void, so a caller
// gets no error from them.
class ID3D10Device : public IUnknown {
public:
    // Creation.
    virtual HRESULT CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                                 ID3D10Buffer** buffer) = 0;
    // For a texture, Direct3D reads initialData as an array with one record per subresource, all
    // levels of a slice in turn. A single 256x256 texture with a full chain needs 9 records.
    virtual HRESULT CreateTexture2D(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                                    ID3D10Texture2D** texture) = 0;
    virtual HRESULT CreateShaderResourceView(ID3D10Resource* resource, const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                             ID3D10ShaderResourceView** view) = 0;
    // In Direct3D a null description asks for a view in the resource's own format that covers its
    // most detailed level.
    virtual HRESULT CreateRenderTargetView(ID3D10Resource* resource, const D3D10_RENDER_TARGET_VIEW_DESC* desc,
                                           ID3D10RenderTargetView** view) = 0;
    virtual HRESULT CreateDepthStencilView(ID3D10Resource* resource, const D3D10_DEPTH_STENCIL_VIEW_DESC* desc,
                                           ID3D10DepthStencilView** view) = 0;
    // The signature is the bytes a pass reports in D3D10_PASS_DESC (see gl_bridge.h).
    virtual HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT elementCount,
                                      const void* shaderBytecodeWithInputSignature, SIZE_T bytecodeLength,
                                      ID3D10InputLayout** layout) = 0;
    virtual HRESULT CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** state) = 0;
    virtual HRESULT CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, ID3D10RasterizerState** state) = 0;

    // Binding.
    virtual void OMSetRenderTargets(UINT viewCount, ID3D10RenderTargetView* const* renderTargets,
                                    ID3D10DepthStencilView* depthStencil) = 0;
    // The getters add a reference to each object they return, so code that saves state in order to
    // restore it later must release those references, or the objects outlive their owners.
    virtual void OMGetRenderTargets(UINT viewCount, ID3D10RenderTargetView** renderTargets,
                                    ID3D10DepthStencilView** depthStencil) = 0;
    virtual void RSSetViewports(UINT count, const D3D10_VIEWPORT* viewports) = 0;
    // In Direct3D count works both ways: it gives the room in the array on entry and the number of
    // viewports on return. A null array asks for the number alone.
    virtual void RSGetViewports(UINT* count, D3D10_VIEWPORT* viewports) = 0;
    virtual void IASetInputLayout(ID3D10InputLayout* layout) = 0;
    virtual void IAGetInputLayout(ID3D10InputLayout** layout) = 0;
    // The three arrays run in parallel with bufferCount entries each, and entry i goes to slot
    // startSlot + i: a start of 2 with 3 buffers fills slots 2, 3 and 4. Strides and offsets are
    // in bytes.
    virtual void IASetVertexBuffers(UINT startSlot, UINT bufferCount, ID3D10Buffer* const* buffers, const UINT* strides,
                                    const UINT* offsets) = 0;
    virtual void IAGetVertexBuffers(UINT startSlot, UINT bufferCount, ID3D10Buffer** buffers, UINT* strides,
                                    UINT* offsets) = 0;
    virtual void IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT format, UINT offset) = 0;
    virtual void IAGetIndexBuffer(ID3D10Buffer** buffer, DXGI_FORMAT* format, UINT* offset) = 0;
    virtual void IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY topology) = 0;
    virtual void IAGetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY* topology) = 0;
    // The 4 in the parameter is not enforced, since an array parameter is really a pointer; the
    // caller must supply four floats when passing one.
    virtual void OMSetBlendState(ID3D10BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) = 0;
    virtual void OMGetBlendState(ID3D10BlendState** state, FLOAT blendFactor[4], UINT* sampleMask) = 0;
    virtual void RSSetState(ID3D10RasterizerState* state) = 0;
    virtual void RSGetState(ID3D10RasterizerState** state) = 0;
    virtual void PSSetShaderResources(UINT startSlot, UINT viewCount, ID3D10ShaderResourceView* const* views) = 0;

    // Clearing and drawing.
    virtual void ClearRenderTargetView(ID3D10RenderTargetView* view, const FLOAT color[4]) = 0;
    // The flags choose which parts are cleared, so the stencil value matters only with
    // D3D10_CLEAR_STENCIL and the depth value only with D3D10_CLEAR_DEPTH.
    virtual void ClearDepthStencilView(ID3D10DepthStencilView* view, UINT clearFlags, FLOAT depth, UINT8 stencil) = 0;
    virtual void Draw(UINT vertexCount, UINT startVertex) = 0;
    // baseVertex is added to each index before the vertex is fetched: index 5 with a base of 100
    // reads vertex 105. Meshes sharing one vertex buffer can so keep indices that start at 0. It
    // is signed, so it may also shift downwards.
    virtual void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) = 0;
    virtual void ClearState() = 0;
};

class IDXGIAdapter;

// What DXGI sees of a 2D texture of one mip level and one slice, asked for
// with QueryInterface(IID_IDXGISurface).
class IDXGISurface : public IUnknown {
public:
    virtual HRESULT GetDesc(DXGI_SURFACE_DESC* desc) = 0;
};

class IDXGISwapChain : public IUnknown {
public:
    // In DXGI an interval of 0 presents without waiting, and 1 waits for the next vertical blank.
    virtual HRESULT Present(UINT syncInterval, UINT flags) = 0;
    // The buffer comes back as the interface riid names, with a reference the caller has to
    // release.
    virtual HRESULT GetBuffer(UINT buffer, REFIID riid, void** surface) = 0;
    virtual HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) = 0;
};

// Both results are references the caller owns. Direct3D expects D3D10_SDK_VERSION as sdkVersion,
// takes a null adapter to mean the default one, and uses the software module only with the
// software driver type.
HRESULT D3D10CreateDeviceAndSwapChain(IDXGIAdapter* adapter, D3D10_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                                      UINT sdkVersion, DXGI_SWAP_CHAIN_DESC* swapChainDesc, IDXGISwapChain** swapChain,
                                      ID3D10Device** device);

#include "d3d10/d3d10effect.h"
