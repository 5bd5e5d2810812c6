/*
 * Turns Direct3D 10 enumerations and state descriptions into the values GL calls take.
 * TranslateBlendDesc and TranslateRasterizerDesc build a complete record from a description, with
 * small switches doing the blend factors and operations. The two Default functions put the default
 * descriptions through the same translation, so a draw without a bound state object works from the
 * same kind of record. The blend and compare switches answer with a legal GL value even for input
 * outside the enumeration, so they rely on descriptions checked beforehand, while the vertex
 * format lookup reports failure to its caller.
 */
#include "d3d10/gl_translate.h"

#include "d3d10/desc_checks.h"
#include "d3d10/gl_dialect.h"

namespace d3d10gl {

namespace {

GLenum GlBlendFactor(D3D10_BLEND blend) {
    switch (blend) {
        case D3D10_BLEND_ZERO:
            return GL_ZERO;
        case D3D10_BLEND_ONE:
            return GL_ONE;
        case D3D10_BLEND_SRC_COLOR:
            return GL_SRC_COLOR;
        case D3D10_BLEND_INV_SRC_COLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case D3D10_BLEND_SRC_ALPHA:
            return GL_SRC_ALPHA;
        case D3D10_BLEND_INV_SRC_ALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case D3D10_BLEND_DEST_ALPHA:
            return GL_DST_ALPHA;
        case D3D10_BLEND_INV_DEST_ALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case D3D10_BLEND_DEST_COLOR:
            return GL_DST_COLOR;
        case D3D10_BLEND_INV_DEST_COLOR:
            return GL_ONE_MINUS_DST_COLOR;
        case D3D10_BLEND_SRC_ALPHA_SAT:
            return GL_SRC_ALPHA_SATURATE;
        // In the alpha equation GL's constant colour gives the factor's alpha,
        // as D3D's blend factor does.
        case D3D10_BLEND_BLEND_FACTOR:
            return GL_CONSTANT_COLOR;
        case D3D10_BLEND_INV_BLEND_FACTOR:
            return GL_ONE_MINUS_CONSTANT_COLOR;
    }
    // Reached only by a value with no case, such as 0 or 12. Leaving out a default label lets
    // compilers warn when an enumerator is added but not handled.
    return GL_ONE;
}

GLenum GlBlendOp(D3D10_BLEND_OP op) {
    switch (op) {
        case D3D10_BLEND_OP_ADD:
            return GL_FUNC_ADD;
        case D3D10_BLEND_OP_SUBTRACT:
            return GL_FUNC_SUBTRACT;
        case D3D10_BLEND_OP_REV_SUBTRACT:
            return GL_FUNC_REVERSE_SUBTRACT;
        case D3D10_BLEND_OP_MIN:
            return GL_MIN;
        case D3D10_BLEND_OP_MAX:
            return GL_MAX;
    }
    return GL_FUNC_ADD;
}

bool ReadsFactor(D3D10_BLEND blend) {
    return blend == D3D10_BLEND_BLEND_FACTOR || blend == D3D10_BLEND_INV_BLEND_FACTOR;
}

}  // namespace

// Direct3D 10 switches blending and masks writes per target but shares one set of factors and
// operations between them, hence the arrays beside a single funcs record.
GlBlendDesc TranslateBlendDesc(const D3D10_BLEND_DESC& desc) {
    GlBlendDesc out;
    out.alphaToCoverage = desc.AlphaToCoverageEnable != FALSE;
    for (int i = 0; i < GlStateCache::kTargets; ++i) {
        // BOOL is an integer type, so the test is against FALSE: a value of 2 also counts as on.
        out.enable[i] = desc.BlendEnable[i] != FALSE;
        // The bits already have the order SetColorMask takes, red in bit 0 up to alpha in bit 3,
        // so masking is enough: 0x1F becomes 0x0F.
        out.writeMask[i] = desc.RenderTargetWriteMask[i] & D3D10_COLOR_WRITE_ENABLE_ALL;
        out.anyEnabled = out.anyEnabled || out.enable[i];
    }
    out.funcs.srcRgb = GlBlendFactor(desc.SrcBlend);
    out.funcs.dstRgb = GlBlendFactor(desc.DestBlend);
    out.funcs.srcAlpha = GlBlendFactor(desc.SrcBlendAlpha);
    out.funcs.dstAlpha = GlBlendFactor(desc.DestBlendAlpha);
    out.funcs.opRgb = GlBlendOp(desc.BlendOp);
    out.funcs.opAlpha = GlBlendOp(desc.BlendOpAlpha);
    // Must follow the loop, because anyEnabled is complete only then. With blending off on every
    // target, a BLEND_FACTOR in the description leaves usesFactor false.
    out.usesFactor = out.anyEnabled && (ReadsFactor(desc.SrcBlend) || ReadsFactor(desc.DestBlend) ||
                                        ReadsFactor(desc.SrcBlendAlpha) || ReadsFactor(desc.DestBlendAlpha));
    return out;
}

GlRasterDesc TranslateRasterizerDesc(const D3D10_RASTERIZER_DESC& desc) {
    GlRasterDesc out;
    out.cull = desc.CullMode != D3D10_CULL_NONE;
    // D3D10_CULL_NONE lands on GL_BACK as well; cull is false in that case.
    out.cullFace = desc.CullMode == D3D10_CULL_FRONT ? GL_FRONT : GL_BACK;
    out.frontFace = dialect::FrontFace(desc.FrontCounterClockwise != FALSE);
    out.wireframe = desc.FillMode == D3D10_FILL_WIREFRAME;
    // The sense is inverted: Direct3D turns depth clipping off where GL turns depth clamping on.
    out.depthClamp = desc.DepthClipEnable == FALSE;
    out.offset = desc.DepthBias != 0 || desc.SlopeScaledDepthBias != 0.0f;
    // D3D: bias * r + slope * max slope; GL: factor * max slope + units * r.
    out.offsetFactor = desc.SlopeScaledDepthBias;
    // A float holds integers exactly up to 2^24, so a bias of 16777217 would become 16777216.
    out.offsetUnits = static_cast<float>(desc.DepthBias);
    return out;
}

// Each record lists component count, component type, normalized, integer and total bytes.
// R8G8B8A8_UNORM is normalized, so a byte of 255 reads as 1.0, while R32_UINT is flagged as
// integer to keep its value unconverted. On false, out is left untouched.
bool GlVertexFormatOf(DXGI_FORMAT format, GlVertexFormat* out) {
    switch (format) {
        case DXGI_FORMAT_R32G32B32A32_FLOAT:
            *out = {4, GL_FLOAT, GL_FALSE, false, 16};
            return true;
        case DXGI_FORMAT_R32G32B32_FLOAT:
            *out = {3, GL_FLOAT, GL_FALSE, false, 12};
            return true;
        case DXGI_FORMAT_R32G32_FLOAT:
            *out = {2, GL_FLOAT, GL_FALSE, false, 8};
            return true;
        case DXGI_FORMAT_R32_FLOAT:
            *out = {1, GL_FLOAT, GL_FALSE, false, 4};
            return true;
        case DXGI_FORMAT_R8G8B8A8_UNORM:
            *out = {4, GL_UNSIGNED_BYTE, GL_TRUE, false, 4};
            return true;
        case DXGI_FORMAT_R32_UINT:
            *out = {1, GL_UNSIGNED_INT, GL_FALSE, true, 4};
            return true;
        default:
            return false;
    }
}

GLenum GlTopology(D3D10_PRIMITIVE_TOPOLOGY topology) {
    switch (topology) {
        case D3D10_PRIMITIVE_TOPOLOGY_POINTLIST:
            return GL_POINTS;
        case D3D10_PRIMITIVE_TOPOLOGY_LINELIST:
            return GL_LINES;
        case D3D10_PRIMITIVE_TOPOLOGY_LINESTRIP:
            return GL_LINE_STRIP;
        case D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST:
            return GL_TRIANGLES;
        case D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP:
            return GL_TRIANGLE_STRIP;
        default:
            return 0;
    }
}

// Direct3D lets an all-ones index cut a strip and start a new one, which is why strips need
// telling apart from lists.
bool IsStripTopology(D3D10_PRIMITIVE_TOPOLOGY topology) {
    return topology == D3D10_PRIMITIVE_TOPOLOGY_LINESTRIP || topology == D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP;
}

// Translated on the first call and kept until the program ends, so the reference stays valid and
// no static in another source file has to be initialized first.
const GlBlendDesc& DefaultGlBlend() {
    static const GlBlendDesc desc = TranslateBlendDesc(DefaultBlendDesc());
    return desc;
}

const GlRasterDesc& DefaultGlRaster() {
    static const GlRasterDesc desc = TranslateRasterizerDesc(DefaultRasterizerDesc());
    return desc;
}

GLenum GlCompareFunc(SamplerCompare compare) {
    switch (compare) {
        case SamplerCompare::Never:
            return GL_NEVER;
        case SamplerCompare::Less:
            return GL_LESS;
        case SamplerCompare::Equal:
            return GL_EQUAL;
        case SamplerCompare::LessEqual:
            return GL_LEQUAL;
        case SamplerCompare::Greater:
            return GL_GREATER;
        case SamplerCompare::NotEqual:
            return GL_NOTEQUAL;
        case SamplerCompare::GreaterEqual:
            return GL_GEQUAL;
        case SamplerCompare::Always:
            return GL_ALWAYS;
    }
    return GL_NEVER;
}

}  // namespace d3d10gl
