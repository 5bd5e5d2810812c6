/*
 * Checks Direct3D 10 view requests against the texture they name and makes the matching view
 * objects. Render-target and depth-stencil views share one template that resolves a mip level and
 * slice range, while shader-resource views have their own stricter path. Both clear the output
 * pointer before validating, so a failed request leaves null there. E_INVALIDARG marks a request
 * that does not fit the texture, E_NOTIMPL one this layer does not support.
 */
#include "d3d10/views.h"

namespace d3d10gl {

namespace {

// The texture behind `resource` if it is one of this context's with `bind`.
Texture2D* TextureFor(const std::shared_ptr<GlContext>& context, ID3D10Resource* resource, UINT bind) {
    // The cast also yields null for a null resource, so callers need no check of their own.
    Texture2D* texture = dynamic_cast<Texture2D*>(resource);
    if (texture == nullptr || texture->SharedContext() != context) return nullptr;
    if (!(texture->Desc().BindFlags & bind)) return nullptr;
    return texture;
}

bool FormatFits(DXGI_FORMAT viewFormat, const Texture2D* texture) {
    // DXGI_FORMAT_UNKNOWN takes the texture's own format; any other must equal it exactly, so a
    // view never reinterprets texels.
    return viewFormat == DXGI_FORMAT_UNKNOWN || viewFormat == texture->Desc().Format;
}

// Render-target and depth-stencil views: one mip level of a 2D texture, or
// one level of a range of slices of an array. Without a description: level
// 0 of every slice.
template <class View, class Desc, class Out>
HRESULT CreateTargetView(const std::shared_ptr<GlContext>& context, ID3D10Resource* resource, const Desc* desc,
                         UINT bind, UINT dimension, UINT arrayDimension, Out** view) {
    if (view == nullptr) return E_INVALIDARG;
    *view = nullptr;
    Texture2D* texture = TextureFor(context, resource, bind);
    if (texture == nullptr) return E_INVALIDARG;
    const D3D10_TEXTURE2D_DESC& made = texture->Desc();
    UINT mip = 0, first = 0, slices = made.ArraySize;
    if (desc != nullptr) {
        if (!FormatFits(desc->Format, texture)) return E_INVALIDARG;
        // The plain 2D form is accepted on single-slice textures only; the array form works on
        // those too, with first 0 and one slice.
        if (desc->ViewDimension == dimension && made.ArraySize == 1) {
            mip = desc->Texture2D.MipSlice;
        } else if (desc->ViewDimension == arrayDimension) {
            mip = desc->Texture2DArray.MipSlice;
            first = desc->Texture2DArray.FirstArraySlice;
            slices = desc->Texture2DArray.ArraySize;
            // Subtracting avoids overflow: with 6 slices and first 4, at most 2 fit, whereas 4 +
            // 0xFFFFFFFF would wrap to 3 and pass. The test of first must come earlier, or the
            // subtraction itself could wrap.
            if (slices == 0 || first >= made.ArraySize || slices > made.ArraySize - first) return E_INVALIDARG;
        } else {
            return E_INVALIDARG;
        }
        // Levels count from 0, so a texture with 4 levels takes mips 0 to 3.
        if (mip >= made.MipLevels) return E_INVALIDARG;
    }
    *view = new View(context, texture, mip, first, slices);
    return S_OK;
}

}  // namespace

HRESULT CreateRenderTargetView(const std::shared_ptr<GlContext>& context, ID3D10Resource* resource,
                               const D3D10_RENDER_TARGET_VIEW_DESC* desc, ID3D10RenderTargetView** view) {
    return CreateTargetView<RenderTargetView>(context, resource, desc, D3D10_BIND_RENDER_TARGET,
                                              D3D10_RTV_DIMENSION_TEXTURE2D, D3D10_RTV_DIMENSION_TEXTURE2DARRAY, view);
}

HRESULT CreateDepthStencilView(const std::shared_ptr<GlContext>& context, ID3D10Resource* resource,
                               const D3D10_DEPTH_STENCIL_VIEW_DESC* desc, ID3D10DepthStencilView** view) {
    return CreateTargetView<DepthStencilView>(context, resource, desc, D3D10_BIND_DEPTH_STENCIL,
                                              D3D10_DSV_DIMENSION_TEXTURE2D, D3D10_DSV_DIMENSION_TEXTURE2DARRAY, view);
}

HRESULT CreateShaderResourceView(const std::shared_ptr<GlContext>& context, ID3D10Resource* resource,
                                 const D3D10_SHADER_RESOURCE_VIEW_DESC* desc, ID3D10ShaderResourceView** view) {
    if (view == nullptr) return E_INVALIDARG;
    *view = nullptr;
    Texture2D* texture = TextureFor(context, resource, D3D10_BIND_SHADER_RESOURCE);
    if (texture == nullptr) return E_INVALIDARG;
    // Effects sample 2D textures only.
    if (desc != nullptr && desc->ViewDimension == D3D10_SRV_DIMENSION_TEXTURE2DARRAY)
        return FormatFits(desc->Format, texture) ? E_NOTIMPL : E_INVALIDARG;
    // An array texture is refused even without a description, since the default view would cover
    // the whole array.
    if (texture->IsArray()) return desc == nullptr ? E_NOTIMPL : E_INVALIDARG;
    if (desc != nullptr) {
        if (desc->ViewDimension != D3D10_SRV_DIMENSION_TEXTURE2D || !FormatFits(desc->Format, texture))
            return E_INVALIDARG;
        UINT levels = texture->Desc().MipLevels;
        UINT first = desc->Texture2D.MostDetailedMip;
        // A count of UINT(-1) means every level from first on: 5 levels with first 2 gives 3. If
        // first exceeds levels this wraps, but the next test rejects first before the count
        // matters.
        UINT count = desc->Texture2D.MipLevels == UINT(-1) ? levels - first : desc->Texture2D.MipLevels;
        // Past this test the range is valid but may be partial: levels 2 to 4 of 5 pass here and
        // then end in E_NOTIMPL, while first 0 with count 5 goes through.
        if (first >= levels || count == 0 || count > levels - first) return E_INVALIDARG;
        // GL keeps the level range on the texture, so only whole views are made.
        if (first != 0 || count != levels) return E_NOTIMPL;
    }
    *view = new ShaderResourceView(context, texture);
    return S_OK;
}

}  // namespace d3d10gl
