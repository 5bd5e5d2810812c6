#include "d3d10/framebuffer.h"

#include "d3d10/gl_dialect.h"

namespace d3d10gl {

void Framebuffer::Create(GlStateCache& cache) {
    GL_CALL(cache.Counters(), glGenFramebuffers(1, &name_));
    // A new framebuffer has nothing attached and draws to colour 0.
    for (auto& color : colors_) color.Update(0);
    depthStencil_.Update(0);
    drawBuffers_.Update(1);
    complete_ = false;
}

void Framebuffer::Destroy(GlStateCache& cache) {
    if (name_ == 0) return;
    cache.ForgetFramebuffer(name_);
    GL_CALL(cache.Counters(), glDeleteFramebuffers(1, &name_));
    name_ = 0;
}

bool Framebuffer::Attach(GlStateCache& cache, GLenum target, const GLuint* colors, int colorCount,
                         GLuint depthStencil) {
    GlCounters* counters = cache.Counters();
    if (target == GL_DRAW_FRAMEBUFFER)
        cache.BindDrawFramebuffer(name_);
    else
        cache.BindReadFramebuffer(name_);

    bool changed = false;
    for (int i = 0; i < kMaxColors; ++i) {
        GLuint texture = i < colorCount ? colors[i] : 0;
        if (colors_[i].Update(texture)) {
            GL_CALL(counters, glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, texture, 0));
            changed = true;
        }
    }
    if (depthStencil_.Update(depthStencil)) {
        GL_CALL(counters,
                glFramebufferTexture2D(target, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthStencil, 0));
        changed = true;
    }
    if (target == GL_DRAW_FRAMEBUFFER && drawBuffers_.Update(colorCount)) {
        static const GLenum kBuffers[kMaxColors] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                                                    GL_COLOR_ATTACHMENT3, GL_COLOR_ATTACHMENT4, GL_COLOR_ATTACHMENT5,
                                                    GL_COLOR_ATTACHMENT6, GL_COLOR_ATTACHMENT7};
        if (colorCount == 0)
            dialect::DrawToNoColor(counters);
        else
            GL_CALL(counters, glDrawBuffers(colorCount, kBuffers));
        changed = true;
    }
    if (changed) complete_ = GL_VALUE(counters, glCheckFramebufferStatus(target)) == GL_FRAMEBUFFER_COMPLETE;
    return complete_;
}

void Framebuffer::ForgetTexture(GLuint texture) {
    for (auto& color : colors_)
        if (color.Is(texture)) color.Forget();
    if (depthStencil_.Is(texture)) depthStencil_.Forget();
}

}  // namespace d3d10gl
