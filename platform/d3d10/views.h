// Render-target, depth-stencil and shader-resource views of a Texture2D. A
// view holds a private reference to its texture: it keeps it alive without
// raising the count the program sees, as on Windows. Target views are of one
// mip level and a range of slices: draws go to the first slice (nothing here
// picks another), clears reach all of them.
#pragma once

#include "d3d10/framebuffer.h"
#include "d3d10/texture.h"

namespace d3d10gl {

template <class Interface>
class TextureView final : public DeviceChild<Interface> {
public:
    TextureView(std::shared_ptr<GlContext> context, Texture2D* texture, UINT mip = 0, UINT firstSlice = 0,
                UINT slices = 1)
        : DeviceChild<Interface>(std::move(context)),
          texture_(texture),
          mip_(mip),
          firstSlice_(firstSlice),
          slices_(slices) {
        texture_->AddRefPrivate();
    }

    void GetResource(ID3D10Resource** resource) override {
        if (resource == nullptr) return;
        texture_->AddRef();
        *resource = texture_;
    }

    Texture2D* Texture() const { return texture_; }
    GLuint TextureName() const { return texture_->Name(); }
    UINT Mip() const { return mip_; }
    UINT Slices() const { return slices_; }
    // Slice `slice` of the view (0: its first) at its mip level.
    GlAttachment Attachment(UINT slice = 0) const {
        const GLint layer = texture_->IsArray() ? static_cast<GLint>(firstSlice_ + slice) : -1;
        return {texture_->Name(), static_cast<GLint>(mip_), layer, texture_->HasStencil()};
    }
    int GlWidth() const { return texture_->GlWidth(mip_); }
    int GlHeight() const { return texture_->GlHeight(mip_); }

private:
    ~TextureView() override { texture_->ReleasePrivate(); }

    Texture2D* texture_;
    UINT mip_;
    UINT firstSlice_;
    UINT slices_;
};

using RenderTargetView = TextureView<ID3D10RenderTargetView>;
using DepthStencilView = TextureView<ID3D10DepthStencilView>;
using ShaderResourceView = TextureView<ID3D10ShaderResourceView>;

HRESULT CreateRenderTargetView(const std::shared_ptr<GlContext>& context, ID3D10Resource* resource,
                               const D3D10_RENDER_TARGET_VIEW_DESC* desc, ID3D10RenderTargetView** view);
HRESULT CreateDepthStencilView(const std::shared_ptr<GlContext>& context, ID3D10Resource* resource,
                               const D3D10_DEPTH_STENCIL_VIEW_DESC* desc, ID3D10DepthStencilView** view);
HRESULT CreateShaderResourceView(const std::shared_ptr<GlContext>& context, ID3D10Resource* resource,
                                 const D3D10_SHADER_RESOURCE_VIEW_DESC* desc, ID3D10ShaderResourceView** view);

}  // namespace d3d10gl
