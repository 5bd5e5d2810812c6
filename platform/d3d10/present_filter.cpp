#include "d3d10/present_filter.h"

#include "d3d10/gl_context.h"

namespace d3d10gl {

void PresentFilter::Prepare(GlContext& context, const std::vector<PixelSize>& sizes) {
    GlCounters* counters = &context.counters;
    // Fewer steps now (a larger window): the spare ones go.
    for (size_t i = sizes.size(); i < steps_.size(); ++i) {
        steps_[i].framebuffer.Destroy(context.cache);
        context.DeleteTexture(steps_[i].texture);
    }
    steps_.resize(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        Step& step = steps_[i];
        if (step.texture != 0 && step.size.width == sizes[i].width && step.size.height == sizes[i].height) continue;
        if (step.texture == 0) {
            GL_CALL(counters, glGenTextures(1, &step.texture));
            step.framebuffer.Create(context.cache);
        }
        step.size = sizes[i];
        context.cache.BindTextureForUpload(step.texture);
        GL_CALL(counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0));
        GL_CALL(counters, glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, step.size.width, step.size.height, 0, GL_RGBA,
                                       GL_UNSIGNED_BYTE, nullptr));
        // The storage is new: the framebuffer's completeness is asked again.
        step.framebuffer.ForgetTexture(step.texture);
    }
}

bool PresentFilter::Draw(GlContext& context, GLuint source, int width, int height, const PixelRect& fit,
                         int windowWidth, int windowHeight) {
    GlStateCache& cache = context.cache;
    GlCounters* counters = &context.counters;
    const std::vector<PixelSize> sizes = FilterSteps(width, height, fit.width, fit.height);
    Prepare(context, sizes);
    cache.SetColorMask(0, D3D10_COLOR_WRITE_ENABLE_ALL);
    if (!context.colorScratch.Attach(cache, GL_READ_FRAMEBUFFER, &source, 1, 0)) return false;
    PixelSize from{width, height};
    for (Step& step : steps_) {
        if (!step.framebuffer.Attach(cache, GL_DRAW_FRAMEBUFFER, &step.texture, 1, 0)) return false;
        GL_CALL(counters, glBlitFramebuffer(0, 0, from.width, from.height, 0, 0, step.size.width, step.size.height,
                                            GL_COLOR_BUFFER_BIT, GL_LINEAR));
        if (!step.framebuffer.Attach(cache, GL_READ_FRAMEBUFFER, &step.texture, 1, 0)) return false;
        from = step.size;
    }
    cache.BindDrawFramebuffer(0);
    // Only the bars around a fitted picture need black: a blit that covers
    // the window writes every pixel the clear would, and llvmpipe's clear is
    // a pass over the whole window.
    if (!FitCoversWindow(fit, windowWidth, windowHeight)) {
        static const GLfloat kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        GL_CALL(counters, glClearBufferfv(GL_COLOR, 0, kBlack));
    }
    // Our row 0 is the top; the window's row 0 is the bottom, hence y1 < y0.
    const bool sameSize = fit.width == from.width && fit.height == from.height;
    GL_CALL(counters, glBlitFramebuffer(0, 0, from.width, from.height, fit.x, fit.y + fit.height, fit.x + fit.width,
                                        fit.y, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR));
    return true;
}

void PresentFilter::Destroy(GlContext& context) {
    for (Step& step : steps_) {
        step.framebuffer.Destroy(context.cache);
        context.DeleteTexture(step.texture);
    }
    steps_.clear();
}

}  // namespace d3d10gl
