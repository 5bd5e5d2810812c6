/*
 * Turns a program's vertex layout into the GL attributes that feed a shader, checking everything
 * once so that drawing need not. ResolveInputLayout first walks the layout elements to fix their
 * formats and byte offsets, then walks the decoded signature and picks the element for each shader
 * input. Its result is handed to an InputLayout, which keeps it unchanged beside a mask of the
 * vertex slots used and a serial the context knows it by.
 */
#include "d3d10/input_layout.h"

#include <strings.h>

#include "d3d10/gl_bridge.h"
#include "d3d10/gl_translate.h"

namespace d3d10gl {

namespace {

bool SameSemantic(const char* a, const std::string& b) { return strcasecmp(a, b.c_str()) == 0; }

bool IsSystemValue(const std::string& semantic) { return strncasecmp(semantic.c_str(), "SV_", 3) == 0; }

}  // namespace

HRESULT ResolveInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT elementCount, const void* signature,
                           SIZE_T signatureSize, std::vector<VertexAttrib>* attribs, int* position) {
    // Emptied before any check and filled only at the very end, so a failed call leaves no
    // half-made list behind.
    attribs->clear();
    if (position != nullptr) *position = -1;
    if (elementCount > kMaxLayoutElements || (elementCount > 0 && elements == nullptr)) return E_INVALIDARG;
    std::vector<InputSignatureElement> inputs;
    if (!DecodeInputSignature(signature, signatureSize, &inputs)) return E_INVALIDARG;

    // Offsets resolved per slot, APPEND_ALIGNED following the previous element.
    std::vector<UINT> offsets(elementCount);
    std::vector<GlVertexFormat> formats(elementCount);
    // Where the next appended element of each slot starts. Three floats then two floats, both
    // appended to slot 0, get offsets 0 and 12 and leave 20 here; other slots are not moved.
    UINT slotEnd[kVertexSlots] = {};
    for (UINT i = 0; i < elementCount; ++i) {
        const D3D10_INPUT_ELEMENT_DESC& e = elements[i];
        if (e.SemanticName == nullptr || e.SemanticName[0] == '\0' || e.InputSlot >= kVertexSlots) return E_INVALIDARG;
        if (!GlVertexFormatOf(e.Format, &formats[i])) return E_INVALIDARG;
        if (e.InputSlotClass != D3D10_INPUT_PER_VERTEX_DATA && e.InputSlotClass != D3D10_INPUT_PER_INSTANCE_DATA)
            return E_INVALIDARG;
        if (e.InputSlotClass == D3D10_INPUT_PER_VERTEX_DATA && e.InstanceDataStepRate != 0) return E_INVALIDARG;
        // A semantic and index may appear once, in any case and in any slot: otherwise the search
        // below would silently take the first of two.
        for (UINT j = 0; j < i; ++j)
            if (elements[j].SemanticIndex == e.SemanticIndex &&
                strcasecmp(elements[j].SemanticName, e.SemanticName) == 0)
                return E_INVALIDARG;
        UINT offset = e.AlignedByteOffset == kAppendAlignedElement ? slotEnd[e.InputSlot] : e.AlignedByteOffset;
        if (offset % 4 != 0) return E_INVALIDARG;
        offsets[i] = offset;
        // An explicit offset moves the end too, even backwards: what is appended next follows the
        // last element listed for the slot, not the furthest one.
        slotEnd[e.InputSlot] = offset + formats[i].bytes;
    }

    std::vector<VertexAttrib> resolved;
    for (const InputSignatureElement& input : inputs) {
        if (IsSystemValue(input.semantic)) continue;
        // elementCount stands for "not found", as no element has that index.
        UINT match = elementCount;
        for (UINT i = 0; i < elementCount && match == elementCount; ++i)
            if (elements[i].SemanticIndex == input.semanticIndex &&
                SameSemantic(elements[i].SemanticName, input.semantic))
                match = i;
        if (match == elementCount) return E_INVALIDARG;
        const D3D10_INPUT_ELEMENT_DESC& e = elements[match];
        VertexAttrib attrib;
        attrib.location = input.location;
        attrib.slot = e.InputSlot;
        attrib.components = formats[match].components;
        attrib.type = formats[match].type;
        attrib.normalized = formats[match].normalized;
        attrib.integer = formats[match].integer;
        attrib.offset = offsets[match];
        // A GL divisor of 0 means per vertex, so an instance element with a step rate of 0 gets 1
        // to remain per instance.
        attrib.divisor = e.InputSlotClass == D3D10_INPUT_PER_INSTANCE_DATA
                             ? (e.InstanceDataStepRate ? e.InstanceDataStepRate : 1)
                             : 0;
        // The index is taken before the push below, so it is the place this attribute is about to
        // get.
        if (position != nullptr && e.SemanticIndex == 0 && SameSemantic(e.SemanticName, "POSITION") &&
            attrib.type == GL_FLOAT && !attrib.integer && attrib.components >= 3 && attrib.divisor == 0)
            *position = static_cast<int>(resolved.size());
        resolved.push_back(attrib);
    }
    *attribs = std::move(resolved);
    return S_OK;
}

InputLayout::InputLayout(std::shared_ptr<GlContext> context, std::vector<VertexAttrib> attribs, int position)
    : DeviceChild(std::move(context)), attribs_(std::move(attribs)), position_(position) {
    serial_ = context_->NewSerial();
    // Slots 0 and 2 give binary 101, which is 5.
    for (const VertexAttrib& attrib : attribs_) slotMask_ |= 1u << attrib.slot;
}

// The context is told by serial, so that it can drop what it keeps for this layout.
InputLayout::~InputLayout() { context_->ForgetInputLayout(serial_); }

}  // namespace d3d10gl
