// A GL framebuffer object with its attachments remembered, so that binding the
// same views again costs no GL call and completeness is checked only when the
// attachments change.
#pragma once

#include "d3d10/gl_state_cache.h"

namespace d3d10gl {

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

    // The texture was deleted: its name may come back as another texture.
    void ForgetTexture(GLuint texture);

private:
    GLuint name_ = 0;
    Cached<GLuint> colors_[kMaxColors];
    Cached<GLuint> depthStencil_;
    Cached<int> drawBuffers_;
    bool complete_ = false;
};

}  // namespace d3d10gl
