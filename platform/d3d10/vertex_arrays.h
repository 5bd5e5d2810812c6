// One GL vertex array object per combination of input layout and vertex
// buffers (buffer, stride, offset per slot the layout reads), made on first use
// and kept, so a draw with a known combination binds one VAO.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "d3d10/gl_state_cache.h"

namespace d3d10gl {

constexpr int kVertexSlots = 16;

// One vertex shader input fed from one layout element.
struct VertexAttrib {
    GLuint location = 0;
    UINT slot = 0;
    GLint components = 0;
    GLenum type = GL_FLOAT;
    GLboolean normalized = GL_FALSE;
    bool integer = false;
    UINT offset = 0;   // within the vertex
    UINT divisor = 0;  // per-instance step rate
};

struct VertexSlot {
    GLuint buffer = 0;
    uint64_t serial = 0;  // identity of the buffer object, never reused
    UINT stride = 0;
    UINT offset = 0;
};

class VertexArrayCache {
public:
    struct Entry {
        GLuint vao = 0;
        Cached<GLuint> elementBuffer;
    };

    // The VAO for this combination, bound. layoutSerial 0 is "no layout".
    Entry* Bind(GlStateCache& cache, uint64_t layoutSerial, const std::vector<VertexAttrib>& attribs, uint32_t slotMask,
                const VertexSlot* slots);
    void BindElementBuffer(GlStateCache& cache, Entry* entry, GLuint buffer);

    // A layout or buffer is gone: VAOs made with it are deleted.
    void ForgetSerial(GlStateCache& cache, uint64_t serial);
    void ForgetElementBuffer(GLuint buffer);
    void ForgetElementBuffers();
    void DestroyAll(GlStateCache& cache);

    size_t Size() const { return entries_.size(); }
    // Moves whenever entries are deleted, so that held Entry pointers are retaken.
    uint64_t Generation() const { return generation_; }

private:
    std::map<std::vector<uint64_t>, Entry> entries_;
    std::vector<uint64_t> key_;
    uint64_t generation_ = 0;
};

}  // namespace d3d10gl
