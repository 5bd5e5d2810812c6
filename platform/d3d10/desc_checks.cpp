/*
 * Sorts creation descriptions into valid, invalid and valid but not made, using nothing but the
 * description itself. The checks for buffers and textures finish their E_INVALIDARG tests before
 * they return E_NOTIMPL, so a description that is both wrong and unsupported is reported as wrong.
 * Both share CheckUsage. Blend descriptions are normalised before their factors are checked, which
 * makes the defaults part of validation: DefaultBlendDesc must itself hold values that
 * CheckBlendDesc accepts.
 */
#include "d3d10/desc_checks.h"

#include <cstddef>

namespace d3d10gl {

namespace {

constexpr UINT kKnownBindFlags = D3D10_BIND_VERTEX_BUFFER | D3D10_BIND_INDEX_BUFFER | D3D10_BIND_CONSTANT_BUFFER |
                                 D3D10_BIND_SHADER_RESOURCE | D3D10_BIND_STREAM_OUTPUT | D3D10_BIND_RENDER_TARGET |
                                 D3D10_BIND_DEPTH_STENCIL;
constexpr UINT kKnownCpuFlags = D3D10_CPU_ACCESS_WRITE | D3D10_CPU_ACCESS_READ;

// D3D10's largest texture array.
constexpr UINT kMaxArraySize = 512;

// Usage against CPU access and binding, the same rules for buffers and textures.
HRESULT CheckUsage(D3D10_USAGE usage, UINT cpuAccess, UINT bind, bool hasData) {
    // Unknown bits must be refused before the switch: the staging case only asks for a non-zero
    // value and would let them through.
    if (cpuAccess & ~kKnownCpuFlags) return E_INVALIDARG;
    // A staging resource has no place in the pipeline.
    if (usage == D3D10_USAGE_STAGING && bind != 0) return E_INVALIDARG;
    switch (usage) {
        case D3D10_USAGE_DEFAULT:
            return cpuAccess == 0 ? S_OK : E_INVALIDARG;
        case D3D10_USAGE_IMMUTABLE:
            // Nothing can write an immutable resource after creation, so its data has to come now.
            return cpuAccess == 0 && hasData ? S_OK : E_INVALIDARG;
        case D3D10_USAGE_DYNAMIC:
            return cpuAccess == D3D10_CPU_ACCESS_WRITE ? S_OK : E_INVALIDARG;
        case D3D10_USAGE_STAGING:
            return cpuAccess != 0 ? S_OK : E_INVALIDARG;
    }
    return E_INVALIDARG;
}

bool IsBlend(D3D10_BLEND blend) {
    // The enum leaves a gap between SRC_ALPHA_SAT (11) and BLEND_FACTOR (14), so one range test
    // would let 12 and 13 through.
    return (blend >= D3D10_BLEND_ZERO && blend <= D3D10_BLEND_SRC_ALPHA_SAT) || blend == D3D10_BLEND_BLEND_FACTOR ||
           blend == D3D10_BLEND_INV_BLEND_FACTOR;
}

bool IsAlphaBlend(D3D10_BLEND blend) {
    // Colour factors have no meaning in the alpha equation; SRC_ALPHA_SAT and the blend factor
    // pair stay allowed.
    return IsBlend(blend) && blend != D3D10_BLEND_SRC_COLOR && blend != D3D10_BLEND_INV_SRC_COLOR &&
           blend != D3D10_BLEND_DEST_COLOR && blend != D3D10_BLEND_INV_DEST_COLOR;
}

bool IsBlendOp(D3D10_BLEND_OP op) { return op >= D3D10_BLEND_OP_ADD && op <= D3D10_BLEND_OP_MAX; }

// Wider than what is made: D16_UNORM and D32_FLOAT_S8X24_UINT count as depth here, so they go
// through the depth binding rules and then get E_NOTIMPL instead of being refused as unknown
// formats.
bool IsDepthFormat(DXGI_FORMAT format) {
    return format == DXGI_FORMAT_D24_UNORM_S8_UINT || format == DXGI_FORMAT_D32_FLOAT ||
           format == DXGI_FORMAT_D32_FLOAT_S8X24_UINT || format == DXGI_FORMAT_D16_UNORM;
}

// Colour formats of D3D10 textures that are declared here but not made.
bool IsOtherColourFormat(DXGI_FORMAT format) {
    switch (format) {
        case DXGI_FORMAT_R32G32B32A32_FLOAT:
        case DXGI_FORMAT_R32G32B32_FLOAT:
        case DXGI_FORMAT_R32G32_FLOAT:
        case DXGI_FORMAT_R32_FLOAT:
        case DXGI_FORMAT_R32_UINT:
        case DXGI_FORMAT_R16_UINT:
            return true;
        default:
            return false;
    }
}

// BOOL is an integer, so 1 and 2 both mean true but differ byte for byte; a single value for true
// lets normalised states be compared.
BOOL Bool(BOOL value) { return value ? TRUE : FALSE; }

}  // namespace

UINT FullMipCount(UINT width, UINT height) {
    // The longer side decides, halved with rounding down until it is 1: 800x600 goes 800, 400,
    // 200, 100, 50, 25, 12, 6, 3, 1, so 10 levels. CheckTexture2DDesc refuses zero sides before it
    // calls this.
    UINT side = width > height ? width : height;
    UINT levels = 1;
    while (side > 1) {
        side >>= 1;
        ++levels;
    }
    return levels;
}

HRESULT CheckSampleDesc(const DXGI_SAMPLE_DESC& sample) {
    if (sample.Count == 1) return sample.Quality == 0 ? S_OK : E_INVALIDARG;
    if (sample.Count == 2 || sample.Count == 4 || sample.Count == 8) return E_NOTIMPL;
    return E_INVALIDARG;
}

HRESULT CheckBufferDesc(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData) {
    if (desc == nullptr || desc->ByteWidth == 0 || desc->ByteWidth > kMaxBufferBytes) return E_INVALIDARG;
    if (initialData != nullptr && initialData->pSysMem == nullptr) return E_INVALIDARG;
    UINT bind = desc->BindFlags;
    if (bind & ~kKnownBindFlags) return E_INVALIDARG;
    // A buffer that is not staging is made to be bound.
    if (bind == 0 && desc->Usage != D3D10_USAGE_STAGING) return E_INVALIDARG;
    if (bind & (D3D10_BIND_RENDER_TARGET | D3D10_BIND_DEPTH_STENCIL)) return E_INVALIDARG;
    // A constant buffer can have no other binding, and its size is a whole number of 16-byte
    // constants: 32 bytes pass, 40 do not.
    if ((bind & D3D10_BIND_CONSTANT_BUFFER) && (bind != D3D10_BIND_CONSTANT_BUFFER || desc->ByteWidth % 16 != 0))
        return E_INVALIDARG;
    if (desc->MiscFlags != 0) return E_INVALIDARG;
    HRESULT usage = CheckUsage(desc->Usage, desc->CPUAccessFlags, bind, initialData != nullptr);
    if (FAILED(usage)) return usage;
    // Last, so that a wrong usage or CPU access is reported as invalid even for a binding that is
    // not made.
    if (bind & (D3D10_BIND_SHADER_RESOURCE | D3D10_BIND_STREAM_OUTPUT)) return E_NOTIMPL;
    return S_OK;
}

HRESULT CheckTexture2DDesc(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                           UINT* mipLevels) {
    if (desc == nullptr || mipLevels == nullptr) return E_INVALIDARG;
    if (desc->Width == 0 || desc->Height == 0 || desc->Width > kMaxTextureSize || desc->Height > kMaxTextureSize)
        return E_INVALIDARG;
    if (desc->ArraySize == 0 || desc->ArraySize > kMaxArraySize) return E_INVALIDARG;
    HRESULT samples = CheckSampleDesc(desc->SampleDesc);
    // An E_NOTIMPL is kept in samples and returned only after the tests below, which may still
    // find the description invalid.
    if (samples == E_INVALIDARG) return samples;
    UINT fullChain = FullMipCount(desc->Width, desc->Height);
    UINT levels = desc->MipLevels == 0 ? fullChain : desc->MipLevels;
    // 256x64 has at most 9 levels, so asking for 10 fails.
    if (levels > fullChain) return E_INVALIDARG;
    if (desc->SampleDesc.Count > 1 && levels != 1) return E_INVALIDARG;  // samples have no mips
    UINT bind = desc->BindFlags;
    if (bind & ~kKnownBindFlags) return E_INVALIDARG;
    if (bind & (D3D10_BIND_VERTEX_BUFFER | D3D10_BIND_INDEX_BUFFER | D3D10_BIND_CONSTANT_BUFFER)) return E_INVALIDARG;
    bool madeHere = desc->Format == DXGI_FORMAT_R8G8B8A8_UNORM || desc->Format == DXGI_FORMAT_D24_UNORM_S8_UINT ||
                    desc->Format == DXGI_FORMAT_D32_FLOAT;
    if (IsDepthFormat(desc->Format)) {
        // A depth format is sampled only through a typeless one.
        if (bind != D3D10_BIND_DEPTH_STENCIL) return E_INVALIDARG;
    } else if (desc->Format == DXGI_FORMAT_R8G8B8A8_UNORM || IsOtherColourFormat(desc->Format)) {
        if (bind & D3D10_BIND_DEPTH_STENCIL) return E_INVALIDARG;
    } else {
        return E_INVALIDARG;
    }
    HRESULT usage = CheckUsage(desc->Usage, desc->CPUAccessFlags, bind, initialData != nullptr);
    if (FAILED(usage)) return usage;
    if (initialData != nullptr) {
        for (UINT level = 0; level < levels; ++level) {
            // The shorter side reaches 0 first and is held at 1: a 4x256 texture has 9 levels, and
            // at level 3 its width is 4 >> 3 = 0, taken as 1, so the pitch must be at least 4
            // bytes.
            UINT width = desc->Width >> level ? desc->Width >> level : 1;
            if (initialData[level].pSysMem == nullptr) return E_INVALIDARG;
            if (static_cast<size_t>(initialData[level].SysMemPitch) < static_cast<size_t>(width) * 4)
                return E_INVALIDARG;
        }
    }
    // Valid for D3D10, not made by this layer.
    if (!madeHere || FAILED(samples)) return E_NOTIMPL;
    // The loop above looked at one entry per level, which is the first slice alone; arrays are
    // accepted only without data.
    if (desc->ArraySize != 1 && initialData != nullptr) return E_NOTIMPL;
    if (desc->Usage == D3D10_USAGE_DYNAMIC || desc->Usage == D3D10_USAGE_STAGING || desc->MiscFlags != 0)
        return E_NOTIMPL;
    if (IsDepthFormat(desc->Format) && initialData != nullptr) return E_NOTIMPL;
    *mipLevels = levels;
    return S_OK;
}

HRESULT CheckBlendDesc(const D3D10_BLEND_DESC* desc) {
    if (desc == nullptr) return E_INVALIDARG;
    // Normalising first lets a zeroed description through: 0 is no D3D10_BLEND value, but with no
    // target blending the defaults have replaced it.
    D3D10_BLEND_DESC normal = NormalizeBlendDesc(*desc);
    if (!IsBlend(normal.SrcBlend) || !IsBlend(normal.DestBlend) || !IsAlphaBlend(normal.SrcBlendAlpha) ||
        !IsAlphaBlend(normal.DestBlendAlpha) || !IsBlendOp(normal.BlendOp) || !IsBlendOp(normal.BlendOpAlpha))
        return E_INVALIDARG;
    // Write masks apply whether or not blending is on, so they are checked for every target.
    for (UINT8 mask : desc->RenderTargetWriteMask)
        if (mask > D3D10_COLOR_WRITE_ENABLE_ALL) return E_INVALIDARG;
    return S_OK;
}

HRESULT CheckRasterizerDesc(const D3D10_RASTERIZER_DESC* desc) {
    if (desc == nullptr) return E_INVALIDARG;
    if (desc->FillMode != D3D10_FILL_SOLID && desc->FillMode != D3D10_FILL_WIREFRAME) return E_INVALIDARG;
    if (desc->CullMode < D3D10_CULL_NONE || desc->CullMode > D3D10_CULL_BACK) return E_INVALIDARG;
    return S_OK;
}

D3D10_BLEND_DESC NormalizeBlendDesc(const D3D10_BLEND_DESC& desc) {
    D3D10_BLEND_DESC out = desc;
    out.AlphaToCoverageEnable = Bool(desc.AlphaToCoverageEnable);
    bool anyBlend = false;
    // All targets share one set of factors and operations, so a single enabled target is enough to
    // keep them.
    for (BOOL& enable : out.BlendEnable) {
        enable = Bool(enable);
        anyBlend = anyBlend || enable;
    }
    if (!anyBlend) {
        // The factors only matter where blending is on.
        const D3D10_BLEND_DESC& none = DefaultBlendDesc();
        out.SrcBlend = none.SrcBlend;
        out.DestBlend = none.DestBlend;
        out.BlendOp = none.BlendOp;
        out.SrcBlendAlpha = none.SrcBlendAlpha;
        out.DestBlendAlpha = none.DestBlendAlpha;
        out.BlendOpAlpha = none.BlendOpAlpha;
    }
    return out;
}

D3D10_RASTERIZER_DESC NormalizeRasterizerDesc(const D3D10_RASTERIZER_DESC& desc) {
    D3D10_RASTERIZER_DESC out = desc;
    out.FrontCounterClockwise = Bool(desc.FrontCounterClockwise);
    out.DepthClipEnable = Bool(desc.DepthClipEnable);
    out.ScissorEnable = Bool(desc.ScissorEnable);
    out.MultisampleEnable = Bool(desc.MultisampleEnable);
    out.AntialiasedLineEnable = Bool(desc.AntialiasedLineEnable);
    // +0.0f turns -0.0f into 0.0f so equal states compare equal byte for byte.
    out.DepthBiasClamp = desc.DepthBiasClamp + 0.0f;
    out.SlopeScaledDepthBias = desc.SlopeScaledDepthBias + 0.0f;
    return out;
}

const D3D10_BLEND_DESC& DefaultBlendDesc() {
    // Built on the first call and shared for the life of the program, so callers may keep the
    // reference.
    static const D3D10_BLEND_DESC desc = [] {
        D3D10_BLEND_DESC d{};
        d.SrcBlend = D3D10_BLEND_ONE;
        d.DestBlend = D3D10_BLEND_ZERO;
        d.BlendOp = D3D10_BLEND_OP_ADD;
        d.SrcBlendAlpha = D3D10_BLEND_ONE;
        d.DestBlendAlpha = D3D10_BLEND_ZERO;
        d.BlendOpAlpha = D3D10_BLEND_OP_ADD;
        for (UINT8& mask : d.RenderTargetWriteMask) mask = D3D10_COLOR_WRITE_ENABLE_ALL;
        return d;
    }();
    return desc;
}

const D3D10_RASTERIZER_DESC& DefaultRasterizerDesc() {
    static const D3D10_RASTERIZER_DESC desc = [] {
        // Zero filling supplies what is not set below: no depth bias, scissor, multisampling or
        // line antialiasing.
        D3D10_RASTERIZER_DESC d{};
        d.FillMode = D3D10_FILL_SOLID;
        d.CullMode = D3D10_CULL_BACK;
        d.FrontCounterClockwise = FALSE;
        d.DepthClipEnable = TRUE;
        return d;
    }();
    return desc;
}

}  // namespace d3d10gl
