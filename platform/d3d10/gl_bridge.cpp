/*
 * Reaches this layer's own classes from public Direct3D 10 interfaces by dynamic_cast, so that
 * null or an object of another implementation yields null, 0, an empty token or false.
 */
#include "d3d10/gl_bridge.h"

#include "d3d10/device.h"
#include "d3d10/texture.h"

namespace d3d10gl {

GlDevice* AsGlDevice(ID3D10Device* device) { return dynamic_cast<Device*>(device); }

uint32_t GlTextureOf(ID3D10ShaderResourceView* view) {
    auto* ours = dynamic_cast<ShaderResourceView*>(view);
    return ours != nullptr ? ours->TextureName() : 0;
}

std::weak_ptr<const void> TextureLiveness(ID3D10Texture2D* texture) {
    auto* ours = dynamic_cast<Texture2D*>(texture);
    return ours != nullptr ? ours->Liveness() : std::weak_ptr<const void>{};
}

bool TextureBelongsTo(ID3D10Texture2D* texture, ID3D10Device* device) {
    auto* ours = dynamic_cast<Texture2D*>(texture);
    return ours != nullptr && ours->Context().OwnerDevice() == device;
}

}  // namespace d3d10gl
