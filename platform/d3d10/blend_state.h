// ID3D10BlendState: the description checked, normalised and turned into GL
// terms once. Identical descriptions share one object, as on D3D10.
#pragma once

#include "d3d10/device_child.h"
#include "d3d10/gl_translate.h"

namespace d3d10gl {

class BlendState final : public DeviceChild<ID3D10BlendState> {
public:
    static HRESULT Create(const std::shared_ptr<GlContext>& context, const D3D10_BLEND_DESC* desc,
                          ID3D10BlendState** state);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    void GetDesc(D3D10_BLEND_DESC* desc) override;

    const GlBlendDesc& Gl() const { return gl_; }

private:
    BlendState(std::shared_ptr<GlContext> context, const D3D10_BLEND_DESC& desc, std::string key);
    ~BlendState() override;

    D3D10_BLEND_DESC desc_;
    GlBlendDesc gl_;
    std::string key_;
};

}  // namespace d3d10gl
