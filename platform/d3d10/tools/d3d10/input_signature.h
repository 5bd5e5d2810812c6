// How the effect layer tells the device which inputs a pass reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace d3d10gl {

// The input signature a pass hands to CreateInputLayout. On Windows it is a
// DXBC blob; here it is our own small format, written by the effect layer from
// the linked program's reflection and read by the device:
//   "ISG1", u32 element count, then per element: u32 semantic index,
//   u32 GL attribute location, u32 component count (1..4),
//   u32 name length, name bytes (upper-case semantic, no terminator).
// All integers little-endian.
struct InputSignatureElement {
    std::string semantic;  // as written in HLSL, compared case-insensitively
    uint32_t semanticIndex = 0;
    uint32_t location = 0;    // glGetAttribLocation of the linked program
    uint32_t components = 0;  // 1..4 floats the shader reads
};

std::vector<uint8_t> EncodeInputSignature(const std::vector<InputSignatureElement>& elements);

// False on anything malformed (short, wrong magic, counts beyond the data).
bool DecodeInputSignature(const void* data, size_t size, std::vector<InputSignatureElement>* elements);

}  // namespace d3d10gl
