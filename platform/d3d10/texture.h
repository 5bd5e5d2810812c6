// ID3D10Texture2D on a GL 2D texture, or a 2D array texture where it has more
// than one slice: RGBA8 colour, D24S8 depth-stencil or 32-bit float depth,
// each with its mip levels. A target of the back buffer's size is made at
// the render size (render_scale.h); memory GL cannot give is E_OUTOFMEMORY.
// A texture of one level and one slice is also its own IDXGISurface.
#pragma once

#include "d3d10/device_child.h"

namespace d3d10gl {

class Texture2D final : public DeviceChild<ID3D10Texture2D, IID_ID3D10Resource, IID_ID3D10Texture2D> {
public:
    static HRESULT Create(const std::shared_ptr<GlContext>& context, const D3D10_TEXTURE2D_DESC* desc,
                          const D3D10_SUBRESOURCE_DATA* initialData, Texture2D** texture);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    void GetType(D3D10_RESOURCE_DIMENSION* dimension) override;
    void GetDesc(D3D10_TEXTURE2D_DESC* desc) override;

    // What the show made and reads back; GL's sides differ where the render size scales it.
    const D3D10_TEXTURE2D_DESC& Desc() const { return desc_; }
    GLuint Name() const { return name_; }
    bool IsArray() const { return desc_.ArraySize > 1; }
    bool HasStencil() const { return desc_.Format == DXGI_FORMAT_D24_UNORM_S8_UINT; }
    int GlWidth() const { return glWidth_; }
    int GlHeight() const { return glHeight_; }
    int GlWidth(UINT level) const { return glWidth_ >> level > 0 ? glWidth_ >> level : 1; }
    int GlHeight(UINT level) const { return glHeight_ >> level > 0 ? glHeight_ >> level : 1; }
    // Expires when the texture is destroyed, so a cache can point at it without
    // keeping it alive.
    std::weak_ptr<const void> Liveness() const { return alive_; }

    // A target of the back buffer's size gets storage of these GL sides, its
    // content undefined, as the render size changes. False when GL has no
    // memory for it; the texture then keeps its old storage.
    bool FollowRenderSize(int glWidth, int glHeight);

private:
    // The texture seen as a DXGI surface: one object with it, the same counts.
    class Surface final : public IDXGISurface {
    public:
        explicit Surface(Texture2D* owner) : owner_(owner) {}
        HRESULT QueryInterface(REFIID riid, void** object) override { return owner_->QueryInterface(riid, object); }
        ULONG AddRef() override { return owner_->AddRef(); }
        ULONG Release() override { return owner_->Release(); }
        HRESULT GetDesc(DXGI_SURFACE_DESC* desc) override;

    private:
        Texture2D* owner_;
    };

    Texture2D(std::shared_ptr<GlContext> context, const D3D10_TEXTURE2D_DESC& desc);
    ~Texture2D() override;

    D3D10_TEXTURE2D_DESC desc_;  // MipLevels is the real count
    GLuint name_ = 0;
    int glWidth_ = 0;
    int glHeight_ = 0;
    bool followsRenderSize_ = false;  // listed in the context's backBufferSized
    Surface surface_{this};
    std::shared_ptr<const char> alive_ = std::make_shared<const char>();
};

}  // namespace d3d10gl
