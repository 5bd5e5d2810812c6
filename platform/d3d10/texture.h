// ID3D10Texture2D on a GL 2D texture: RGBA8 colour with its mip levels, or a
// D24S8 depth-stencil buffer.
#pragma once

#include "d3d10/device_child.h"

namespace d3d10gl {

class Texture2D final : public DeviceChild<ID3D10Texture2D, IID_ID3D10Resource, IID_ID3D10Texture2D> {
public:
    static HRESULT Create(const std::shared_ptr<GlContext>& context, const D3D10_TEXTURE2D_DESC* desc,
                          const D3D10_SUBRESOURCE_DATA* initialData, Texture2D** texture);

    void GetType(D3D10_RESOURCE_DIMENSION* dimension) override;
    void GetDesc(D3D10_TEXTURE2D_DESC* desc) override;

    const D3D10_TEXTURE2D_DESC& Desc() const { return desc_; }
    GLuint Name() const { return name_; }
    // Expires when the texture is destroyed, so a cache can point at it without
    // keeping it alive.
    std::weak_ptr<const void> Liveness() const { return alive_; }

private:
    Texture2D(std::shared_ptr<GlContext> context, const D3D10_TEXTURE2D_DESC& desc);
    ~Texture2D() override;

    D3D10_TEXTURE2D_DESC desc_;  // MipLevels is the real count
    GLuint name_ = 0;
    std::shared_ptr<const char> alive_ = std::make_shared<const char>();
};

}  // namespace d3d10gl
