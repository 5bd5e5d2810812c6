/*
 * Keeps a record of what each attachment point of a GL framebuffer holds and calls GL only for the
 * points that differ. Create records the state GL gives a new framebuffer, and Attach compares
 * each request with the record, updates it and checks completeness again after a change. The
 * record holds only while attachments go through Attach and ForgetTexture is told of deleted
 * textures.
 */
#include "d3d10/framebuffer.h"

#include "d3d10/gl_dialect.h"

namespace d3d10gl {

void Framebuffer::Create(GlStateCache& cache) {
    GL_CALL(cache.Counters(), glGenFramebuffers(1, &name_));
    // A new framebuffer has nothing attached and draws to colour 0.
    for (auto& color : colors_) color.Update(GlAttachment{});
    depthStencil_.Update(GlAttachment{});
    // Matches GL's default, so a first Attach with one colour needs no glDrawBuffers call.
    drawBuffers_.Update(1);
    complete_ = false;
}

void Framebuffer::Destroy(GlStateCache& cache) {
    if (name_ == 0) return;
    // GL may hand the freed name to a later framebuffer, which the cache must not take for this
    // one.
    cache.ForgetFramebuffer(name_);
    GL_CALL(cache.Counters(), glDeleteFramebuffers(1, &name_));
    name_ = 0;
}

namespace {

void AttachOne(GlCounters* counters, GLenum target, GLenum point, const GlAttachment& a) {
    // An empty GlAttachment has layer -1 and texture 0, so it takes this path and detaches the
    // point.
    if (a.layer < 0)
        GL_CALL(counters, glFramebufferTexture2D(target, point, GL_TEXTURE_2D, a.texture, a.level));
    else
        GL_CALL(counters, glFramebufferTextureLayer(target, point, a.texture, a.level, a.layer));
}

}  // namespace

bool Framebuffer::Attach(GlStateCache& cache, GLenum target, const GLuint* colors, int colorCount,
                         GLuint depthStencil) {
    GlAttachment attached[kMaxColors];
    // Entries past colorCount stay empty, and a count above kMaxColors is cut off. Each texture is
    // attached as 2D at level 0.
    for (int i = 0; i < colorCount && i < kMaxColors; ++i) attached[i].texture = colors[i];
    GlAttachment depth;
    depth.texture = depthStencil;
    return Attach(cache, target, attached, colorCount, depth);
}

bool Framebuffer::Attach(GlStateCache& cache, GLenum target, const GlAttachment* colors, int colorCount,
                         const GlAttachment& depthStencil) {
    GlCounters* counters = cache.Counters();
    if (target == GL_DRAW_FRAMEBUFFER)
        cache.BindDrawFramebuffer(name_);
    else
        cache.BindReadFramebuffer(name_);

    bool changed = false;
    // Visits every colour point, not just the first colorCount: going from three colours to one
    // detaches points 1 and 2.
    for (int i = 0; i < kMaxColors; ++i) {
        const GlAttachment color = i < colorCount ? colors[i] : GlAttachment{};
        if (colors_[i].Update(color)) {
            AttachOne(counters, target, GL_COLOR_ATTACHMENT0 + i, color);
            changed = true;
        }
    }
    // Nothing, or a depth-stencil texture, takes both points at once; depth
    // alone first frees the stencil point of what was there.
    const GlAttachment depth = depthStencil.texture != 0 ? depthStencil : GlAttachment{};
    // Any request without a texture was reduced to the empty attachment above, so a leftover level
    // or stencil flag does not count as a change.
    if (depthStencil_.Update(depth)) {
        if (depth.texture == 0 || depth.stencil) {
            AttachOne(counters, target, GL_DEPTH_STENCIL_ATTACHMENT, depth);
        } else {
            AttachOne(counters, target, GL_DEPTH_STENCIL_ATTACHMENT, GlAttachment{});
            AttachOne(counters, target, GL_DEPTH_ATTACHMENT, depth);
        }
        changed = true;
    }
    // Draw buffers are part of the framebuffer's own state, so attaching for reading leaves them
    // and the remembered count alone.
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
    // When nothing changed, the answer of the last check still holds, including a negative one.
    if (changed) complete_ = GL_VALUE(counters, glCheckFramebufferStatus(target)) == GL_FRAMEBUFFER_COMPLETE;
    return complete_;
}

// If texture 7 is deleted and a new texture gets the name 7, a kept record would match and Attach
// would skip it. Forgetting the point makes the next Attach set it again.
void Framebuffer::ForgetTexture(GLuint texture) {
    GlAttachment known;
    for (auto& color : colors_)
        if (color.Known(&known) && known.texture == texture) color.Forget();
    if (depthStencil_.Known(&known) && known.texture == texture) depthStencil_.Forget();
}

}  // namespace d3d10gl
