// ID3D10Buffer on a GL buffer object. Dynamic buffers are written through a
// CPU copy that Unmap hands to GL with glBufferData, which gives the buffer
// new storage: a discard never waits for draws still reading the old data.
// Vertex buffers keep that copy too, so that draw merging can read what a
// draw's vertices are. A staging buffer is that copy alone: nothing can bind
// it, so it has no GL object.
#pragma once

#include <vector>

#include "d3d10/device_child.h"

namespace d3d10gl {

class Buffer final : public DeviceChild<ID3D10Buffer, IID_ID3D10Resource, IID_ID3D10Buffer> {
public:
    static HRESULT Create(const std::shared_ptr<GlContext>& context, const D3D10_BUFFER_DESC* desc,
                          const D3D10_SUBRESOURCE_DATA* initialData, ID3D10Buffer** buffer);

    void GetType(D3D10_RESOURCE_DIMENSION* dimension) override;
    HRESULT Map(D3D10_MAP mapType, UINT mapFlags, void** data) override;
    void Unmap() override;
    void GetDesc(D3D10_BUFFER_DESC* desc) override;

    // 0 for a staging buffer.
    GLuint Name() const { return name_; }
    // The bytes GL holds, or null where they are not known here (no initial
    // data, or mapped right now).
    const uint8_t* CpuBytes() const { return cpuCopy_ && !mapped_ ? shadow_.data() : nullptr; }
    UINT ByteWidth() const { return desc_.ByteWidth; }
    uint64_t Serial() const { return serial_; }

private:
    Buffer(std::shared_ptr<GlContext> context, const D3D10_BUFFER_DESC& desc);
    ~Buffer() override;

    D3D10_BUFFER_DESC desc_;
    GLuint name_ = 0;
    uint64_t serial_ = 0;
    std::vector<uint8_t> shadow_;
    bool mapped_ = false;
    bool cpuCopy_ = false;
};

}  // namespace d3d10gl
