// Validation of creation descriptions, before any GL object exists: a bad
// description gets E_INVALIDARG, a valid one this layer does not do gets
// E_NOTIMPL, and nothing is created either way.
#pragma once

#include "d3d10/d3d10.h"

namespace d3d10gl {

// D3D10's largest 2D texture side.
constexpr UINT kMaxTextureSize = 8192;
// D3D10's largest buffer (128 MiB).
constexpr UINT kMaxBufferBytes = 128u << 20;

UINT FullMipCount(UINT width, UINT height);

// Sample count and quality of a texture or swap chain: one sample is made,
// the counts hardware offers are valid but not made, the rest invalid.
HRESULT CheckSampleDesc(const DXGI_SAMPLE_DESC& sample);

HRESULT CheckBufferDesc(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData);

// On success *mipLevels is the real level count (MipLevels 0 = full chain).
HRESULT CheckTexture2DDesc(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                           UINT* mipLevels);

// Factors and operations are checked only where blending is on: elsewhere
// they are normalised away, as Windows does.
HRESULT CheckBlendDesc(const D3D10_BLEND_DESC* desc);
HRESULT CheckRasterizerDesc(const D3D10_RASTERIZER_DESC* desc);

// Equal results mean equal behaviour, so such states may share one object.
D3D10_BLEND_DESC NormalizeBlendDesc(const D3D10_BLEND_DESC& desc);
D3D10_RASTERIZER_DESC NormalizeRasterizerDesc(const D3D10_RASTERIZER_DESC& desc);

const D3D10_BLEND_DESC& DefaultBlendDesc();
const D3D10_RASTERIZER_DESC& DefaultRasterizerDesc();

}  // namespace d3d10gl
