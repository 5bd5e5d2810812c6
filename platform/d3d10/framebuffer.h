// A GL framebuffer object with its attachments remembered, so that binding the
// same views again costs no GL call and completeness is checked only when the
// attachments change.
#pragma once

#include "d3d10/gl_state_cache.h"

namespace d3d10gl {

// One mip level of a texture, and one slice of it where it is an array.
struct GlAttachment {
    GLuint texture = 0;
    GLint level = 0;
    GLint layer = -1;     // -1: a 2D texture
    bool stencil = true;  // depth: a depth-stencil format

    bool operator==(const GlAttachment& other) const {
        return texture == other.texture && level == other.level && layer == other.layer && stencil == other.stencil;
    }
};

class Framebuffer {
public:
    static constexpr int kMaxColors = GlStateCache::kTargets;

    void Create(GlStateCache& cache);
    void Destroy(GlStateCache& cache);
    GLuint Name() const { return name_; }

    // Binds the framebuffer to `target` (GL_DRAW_FRAMEBUFFER or
    // GL_READ_FRAMEBUFFER) with these textures attached (0 = none); true when
    // it is complete. Draw buffers follow the colour count on the draw target.
    bool Attach(GlStateCache& cache, GLenum target, const GLuint* colors, int colorCount, GLuint depthStencil);
    // The same with levels and slices of any texture the device makes.
    bool Attach(GlStateCache& cache, GLenum target, const GlAttachment* colors, int colorCount,
                const GlAttachment& depth);

    // The texture was deleted: its name may come back as another texture.
    void ForgetTexture(GLuint texture);

private:
    GLuint name_ = 0;
    Cached<GlAttachment> colors_[kMaxColors];
    Cached<GlAttachment> depthStencil_;
    Cached<int> drawBuffers_;
    bool complete_ = false;
};

}  // namespace d3d10gl
