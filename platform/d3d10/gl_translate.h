// Direct3D 10 state and formats in GL terms, worked out once when a state
// object or layout is created so that draws only compare and apply.
#pragma once

#include <array>

#include "d3d10/d3d10.h"
#include "d3d10/gl_state_cache.h"

namespace d3d10gl {

struct GlBlendDesc {
    bool alphaToCoverage = false;
    std::array<bool, GlStateCache::kTargets> enable{};
    std::array<uint8_t, GlStateCache::kTargets> writeMask{};
    GlBlendFuncs funcs;
    bool usesFactor = false;  // some enabled factor reads the blend factor
    bool anyEnabled = false;
};

struct GlRasterDesc {
    bool cull = true;
    GLenum cullFace = GL_BACK;
    GLenum frontFace = GL_CW;
    bool wireframe = false;
    bool depthClamp = false;
    bool offset = false;
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;
};

struct GlVertexFormat {
    GLint components = 0;
    GLenum type = 0;
    GLboolean normalized = GL_FALSE;
    bool integer = false;
    UINT bytes = 0;
};

// Descriptions must have passed CheckBlendDesc / CheckRasterizerDesc.
GlBlendDesc TranslateBlendDesc(const D3D10_BLEND_DESC& desc);
GlRasterDesc TranslateRasterizerDesc(const D3D10_RASTERIZER_DESC& desc);

// What a draw with no blend or rasterizer state bound uses.
const GlBlendDesc& DefaultGlBlend();
const GlRasterDesc& DefaultGlRaster();

// Sampler state of the effect layer's sampler objects (the address modes
// differ by GL: gl_dialect.h).
GLenum GlCompareFunc(SamplerCompare compare);

// False for formats the input assembler here does not read.
bool GlVertexFormatOf(DXGI_FORMAT format, GlVertexFormat* out);

// 0 for topologies this layer does not draw.
GLenum GlTopology(D3D10_PRIMITIVE_TOPOLOGY topology);
bool IsStripTopology(D3D10_PRIMITIVE_TOPOLOGY topology);

}  // namespace d3d10gl
