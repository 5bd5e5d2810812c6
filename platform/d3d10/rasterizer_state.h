// ID3D10RasterizerState: the description checked, normalised and turned into
// GL terms once. Identical descriptions share one object, as on D3D10.
#pragma once

#include "d3d10/device_child.h"
#include "d3d10/gl_translate.h"

namespace d3d10gl {

class RasterizerState final : public DeviceChild<ID3D10RasterizerState> {
public:
    static HRESULT Create(const std::shared_ptr<GlContext>& context, const D3D10_RASTERIZER_DESC* desc,
                          ID3D10RasterizerState** state);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    void GetDesc(D3D10_RASTERIZER_DESC* desc) override;

    const GlRasterDesc& Gl() const { return gl_; }

private:
    RasterizerState(std::shared_ptr<GlContext> context, const D3D10_RASTERIZER_DESC& desc, std::string key);
    ~RasterizerState() override;

    D3D10_RASTERIZER_DESC desc_;
    GlRasterDesc gl_;
    std::string key_;
};

}  // namespace d3d10gl
