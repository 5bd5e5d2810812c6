// While draws are merged, uniform uploads are made lazily: for each uniform
// buffer, the bytes the effect layer last gave it (wanted) and the bytes GL
// holds in it (held). The device owns one; the GL calls stay the device's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "d3d10/gl_calls.h"

namespace d3d10gl {

class UniformShadow {
public:
    using Bytes = std::vector<uint8_t>;

    // True when `buffer` already wants exactly these bytes.
    bool Wants(GLuint buffer, const uint8_t* bytes, size_t size) const;
    void Want(GLuint buffer, const uint8_t* bytes, size_t size);
    // What `buffer` wants, or null when nothing is pending or known for it.
    const Bytes* Wanted(GLuint buffer) const;

    // True when GL is known to hold `bytes` in `buffer`.
    bool Holds(GLuint buffer, const Bytes& bytes) const;
    void MarkHeld(GLuint buffer, const Bytes& bytes) { held_[buffer] = bytes; }

    // Calls `send` for every buffer whose wanted bytes GL does not hold yet.
    void ForEachUnsent(const std::function<void(GLuint, const Bytes&)>& send) const;

    // The buffer was deleted, or written directly: nothing is known of it.
    void Forget(GLuint buffer);
    void Clear();

private:
    std::unordered_map<GLuint, Bytes> wanted_;
    std::unordered_map<GLuint, Bytes> held_;
};

}  // namespace d3d10gl
