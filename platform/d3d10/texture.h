// ID3D10Texture2D on a GL 2D texture: RGBA8 colour with its mip levels, or a
// D24S8 depth-stencil buffer. A target of the back buffer's size is made at
// the render size (render_scale.h); memory GL cannot give is E_OUTOFMEMORY.
#pragma once

#include "d3d10/device_child.h"

namespace d3d10gl {

class Texture2D final : public DeviceChild<ID3D10Texture2D, IID_ID3D10Resource, IID_ID3D10Texture2D> {
public:
    static HRESULT Create(const std::shared_ptr<GlContext>& context, const D3D10_TEXTURE2D_DESC* desc,
                          const D3D10_SUBRESOURCE_DATA* initialData, Texture2D** texture);

    void GetType(D3D10_RESOURCE_DIMENSION* dimension) override;
    void GetDesc(D3D10_TEXTURE2D_DESC* desc) override;

    // What the show made and reads back; GL's sides differ where the render size scales it.
    const D3D10_TEXTURE2D_DESC& Desc() const { return desc_; }
    GLuint Name() const { return name_; }
    int GlWidth() const { return glWidth_; }
    int GlHeight() const { return glHeight_; }
    // Expires when the texture is destroyed, so a cache can point at it without
    // keeping it alive.
    std::weak_ptr<const void> Liveness() const { return alive_; }

    // A target of the back buffer's size gets storage of these GL sides, its
    // content undefined, as the render size changes. False when GL has no
    // memory for it; the texture then keeps its old storage.
    bool FollowRenderSize(int glWidth, int glHeight);

private:
    Texture2D(std::shared_ptr<GlContext> context, const D3D10_TEXTURE2D_DESC& desc);
    ~Texture2D() override;

    D3D10_TEXTURE2D_DESC desc_;  // MipLevels is the real count
    GLuint name_ = 0;
    int glWidth_ = 0;
    int glHeight_ = 0;
    bool followsRenderSize_ = false;  // listed in the context's backBufferSized
    std::shared_ptr<const char> alive_ = std::make_shared<const char>();
};

}  // namespace d3d10gl
