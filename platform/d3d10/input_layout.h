// ID3D10InputLayout: layout elements matched against a pass's input
// signature once, at creation, into the GL attributes a VAO is made from.
#pragma once

#include <vector>

#include "d3d10/device_child.h"
#include "d3d10/vertex_arrays.h"

namespace d3d10gl {

constexpr UINT kAppendAlignedElement = D3D10_APPEND_ALIGNED_ELEMENT;
constexpr UINT kMaxLayoutElements = 16;

// Every element the signature lists (system values aside) must come from the
// layout with the same semantic (any case) and index; E_INVALIDARG if not,
// or if the layout itself is malformed.
// `position`, when given, receives the index in `attribs` of the element
// "POSITION" 0 read as three or four 32-bit floats per vertex, or -1.
HRESULT ResolveInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT elementCount, const void* signature,
                           SIZE_T signatureSize, std::vector<VertexAttrib>* attribs, int* position = nullptr);

class InputLayout final : public DeviceChild<ID3D10InputLayout> {
public:
    InputLayout(std::shared_ptr<GlContext> context, std::vector<VertexAttrib> attribs, int position = -1);

    const std::vector<VertexAttrib>& Attribs() const { return attribs_; }
    uint32_t SlotMask() const { return slotMask_; }
    uint64_t Serial() const { return serial_; }
    // The attribute fed from "POSITION" 0 as float3/float4, or null.
    const VertexAttrib* Position() const { return position_ >= 0 ? &attribs_[position_] : nullptr; }

private:
    ~InputLayout() override;

    std::vector<VertexAttrib> attribs_;
    uint32_t slotMask_ = 0;
    int position_ = -1;
    uint64_t serial_ = 0;
};

}  // namespace d3d10gl
