// Clears, draws and read-back: where recorded state reaches GL.
#include <SDL.h>

#include <algorithm>

#include "d3d10/desc_checks.h"
#include "d3d10/device.h"

namespace d3d10gl {

namespace {

const GlBlendDesc& DefaultGlBlend() {
    static const GlBlendDesc desc = TranslateBlendDesc(DefaultBlendDesc());
    return desc;
}

const GlRasterDesc& DefaultGlRaster() {
    static const GlRasterDesc desc = TranslateRasterizerDesc(DefaultRasterizerDesc());
    return desc;
}

bool ReadPixels(GlCounters* counters, int width, int height, std::vector<uint8_t>* rgba, bool flipRows) {
    rgba->resize(static_cast<size_t>(width) * height * 4);
    GL_CALL(counters, glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data()));
    if (flipRows) {
        size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(rgba->begin() + y * row, rgba->begin() + (y + 1) * row,
                             rgba->begin() + (height - 1 - y) * row);
    }
    return true;
}

}  // namespace

void Device::ClearRenderTargetView(ID3D10RenderTargetView* view, const FLOAT color[4]) {
    auto* target = dynamic_cast<RenderTargetView*>(view);
    if (target == nullptr || color == nullptr || target->SharedContext() != context_ || !context_->Use()) return;
    GlStateCache& cache = context_->cache;
    // A bound target is cleared through the framebuffer that draws into it:
    // llvmpipe (Mesa 22) loses a colour clear made through a second framebuffer
    // when the depth attachment is then cleared through a third one.
    GLint drawBuffer = 0;
    auto bound = std::find(renderTargets_.begin(), renderTargets_.begin() + renderTargetCount_, target);
    if (bound != renderTargets_.begin() + renderTargetCount_ && ApplyTargets()) {
        drawBuffer = static_cast<GLint>(bound - renderTargets_.begin());
    } else {
        GLuint texture = target->TextureName();
        if (!context_->colorScratch.Attach(cache, GL_DRAW_FRAMEBUFFER, &texture, 1, 0)) return;
    }
    // Clears ignore the blend state's write mask in D3D; GL's does not.
    cache.SetColorMask(drawBuffer, D3D10_COLOR_WRITE_ENABLE_ALL);
    GL_CALL(&context_->counters, glClearBufferfv(GL_COLOR, drawBuffer, color));
}

void Device::ClearDepthStencilView(ID3D10DepthStencilView* view, UINT clearFlags, FLOAT depth, UINT8 stencil) {
    auto* target = dynamic_cast<DepthStencilView*>(view);
    bool clearDepth = (clearFlags & D3D10_CLEAR_DEPTH) != 0;
    bool clearStencil = (clearFlags & D3D10_CLEAR_STENCIL) != 0;
    if (target == nullptr || target->SharedContext() != context_ || !(clearDepth || clearStencil) ||
        !context_->Use())
        return;
    GlStateCache& cache = context_->cache;
    bool bound = target == depthStencil_ && ApplyTargets();
    if (!bound && !context_->depthScratch.Attach(cache, GL_DRAW_FRAMEBUFFER, nullptr, 0, target->TextureName()))
        return;
    GlCounters* counters = &context_->counters;
    if (clearDepth) cache.SetDepthMask(true);
    if (clearStencil) cache.SetStencilWriteMask(0xff);
    if (clearDepth && clearStencil) {
        GL_CALL(counters, glClearBufferfi(GL_DEPTH_STENCIL, 0, depth, stencil));
    } else if (clearDepth) {
        GL_CALL(counters, glClearBufferfv(GL_DEPTH, 0, &depth));
    } else {
        GLint value = stencil;
        GL_CALL(counters, glClearBufferiv(GL_STENCIL, 0, &value));
    }
}

void Device::Draw(UINT vertexCount, UINT startVertex) {
    if (vertexCount == 0 || !PrepareDraw(false)) return;
    GL_CALL(&context_->counters, glDrawArrays(GlTopology(topology_), static_cast<GLint>(startVertex),
                                              static_cast<GLsizei>(vertexCount)));
    ++context_->counters.draws;
}

void Device::DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) {
    if (indexCount == 0 || !PrepareDraw(true)) return;
    bool wide = indexFormat_ == DXGI_FORMAT_R32_UINT;
    uintptr_t offset = indexOffset_ + static_cast<uintptr_t>(startIndex) * (wide ? 4 : 2);
    GL_CALL(&context_->counters,
            glDrawElementsBaseVertex(GlTopology(topology_), static_cast<GLsizei>(indexCount),
                                     wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                     reinterpret_cast<const void*>(offset), baseVertex));
    ++context_->counters.draws;
}

bool Device::PrepareDraw(bool indexed) {
    if (GlTopology(topology_) == 0 || program_.program == 0 || viewportCount_ == 0) return false;
    // A single-sample target has one sample: a mask without it writes nothing.
    if (!(sampleMask_ & 1)) return false;
    if (indexed && (indexBuffer_ == nullptr ||
                    (indexFormat_ != DXGI_FORMAT_R32_UINT && indexFormat_ != DXGI_FORMAT_R16_UINT)))
        return false;
    if (!context_->Use() || !ApplyTargets()) return false;
    ApplyViewportAndDepth();
    ApplyRasterizer();
    ApplyBlend();
    ApplyShaderInputs();
    return ApplyVertexInput(indexed);
}

bool Device::ApplyTargets() {
    if (renderTargetCount_ == 0 && depthStencil_ == nullptr) return false;
    GLuint colors[kTargets] = {};
    for (UINT i = 0; i < renderTargetCount_; ++i)
        colors[i] = renderTargets_[i] != nullptr ? renderTargets_[i]->TextureName() : 0;
    GLuint depth = depthStencil_ != nullptr ? depthStencil_->TextureName() : 0;
    return context_->drawTarget.Attach(context_->cache, GL_DRAW_FRAMEBUFFER, colors,
                                       static_cast<int>(renderTargetCount_), depth);
}

void Device::ApplyViewportAndDepth() {
    GlStateCache& cache = context_->cache;
    // GL 3.3 has one viewport; the first one is the one D3D draws most with.
    const D3D10_VIEWPORT& viewport = viewports_[0];
    cache.SetViewport(viewport.TopLeftX, viewport.TopLeftY, static_cast<GLsizei>(viewport.Width),
                      static_cast<GLsizei>(viewport.Height));
    cache.SetDepthRange(viewport.MinDepth, viewport.MaxDepth);
    // No depth-stencil state objects here: D3D's default, test LESS, writes on.
    cache.SetCap(GlCap::DepthTest, true);
    cache.SetDepthFunc(GL_LESS);
    cache.SetDepthMask(true);
}

void Device::ApplyRasterizer() {
    GlStateCache& cache = context_->cache;
    const GlRasterDesc& raster = rasterizerState_ != nullptr ? rasterizerState_->Gl() : DefaultGlRaster();
    cache.SetCap(GlCap::CullFace, raster.cull);
    if (raster.cull) cache.SetCullFace(raster.cullFace);
    cache.SetFrontFace(raster.frontFace);
    cache.SetPolygonMode(raster.polygonMode);
    cache.SetCap(GlCap::DepthClamp, raster.depthClamp);
    cache.SetCap(GlCap::PolygonOffsetFill, raster.offset);
    if (raster.offset) cache.SetPolygonOffset(raster.offsetFactor, raster.offsetUnits);
}

void Device::ApplyBlend() {
    GlStateCache& cache = context_->cache;
    const GlBlendDesc& blend = blendState_ != nullptr ? blendState_->Gl() : DefaultGlBlend();
    int targets = std::max(1, static_cast<int>(renderTargetCount_));
    for (int i = 0; i < targets; ++i) {
        cache.SetBlendEnabled(i, blend.enable[i]);
        cache.SetColorMask(i, blend.writeMask[i]);
    }
    if (blend.anyEnabled) cache.SetBlendFuncs(blend.funcs);
    if (blend.usesFactor) cache.SetBlendColor(blendFactor_);
    cache.UseProgram(program_.program);
    // Alpha-to-coverage on one sample: the program discards alpha below 0.5.
    if (program_.alphaToCoverageLocation >= 0)
        cache.SetProgramUniform1f(program_.program, program_.alphaToCoverageLocation,
                                  blend.alphaToCoverage ? 1.0f : 0.0f);
}

void Device::ApplyShaderInputs() {
    GlStateCache& cache = context_->cache;
    for (int unit = 0; unit < textureUnitsUsed_; ++unit) {
        const TextureBinding& binding = textures_[unit];
        cache.BindTexture(unit, binding.view != nullptr ? binding.view->TextureName() : 0);
        cache.BindSampler(unit, binding.sampler);
    }
    for (int index = 0; index < uniformBindingsUsed_; ++index)
        cache.BindUniformBufferBase(index, uniformBuffers_[index]);
}

bool Device::ApplyVertexInput(bool indexed) {
    GlStateCache& cache = context_->cache;
    VertexArrayCache& arrays = context_->vertexArrays;
    if (vertexInputChanged_ || vertexArray_ == nullptr || vertexArrayGeneration_ != arrays.Generation()) {
        VertexSlot slots[kVertexSlots];
        for (int i = 0; i < kVertexSlots; ++i) {
            const VertexBinding& binding = vertexBuffers_[i];
            if (binding.buffer != nullptr) slots[i] = {binding.buffer->Name(), binding.buffer->Serial(), binding.stride, binding.offset};
        }
        static const std::vector<VertexAttrib> kNoAttribs;
        vertexArray_ = arrays.Bind(cache, inputLayout_ != nullptr ? inputLayout_->Serial() : 0,
                                   inputLayout_ != nullptr ? inputLayout_->Attribs() : kNoAttribs,
                                   inputLayout_ != nullptr ? inputLayout_->SlotMask() : 0, slots);
        vertexArrayGeneration_ = arrays.Generation();
        vertexInputChanged_ = false;
    } else {
        cache.BindVertexArray(vertexArray_->vao);
    }
    if (indexed) {
        arrays.BindElementBuffer(cache, vertexArray_, indexBuffer_->Name());
        // D3D10 strips always restart at the all-ones index.
        bool strip = IsStripTopology(topology_);
        cache.SetCap(GlCap::PrimitiveRestart, strip);
        if (strip) cache.SetPrimitiveRestartIndex(indexFormat_ == DXGI_FORMAT_R32_UINT ? 0xffffffffu : 0xffffu);
    }
    return true;
}

bool Device::ReadBack(int* width, int* height, std::vector<uint8_t>* rgba) {
    RenderTargetView* target = renderTargets_[0];
    if (target == nullptr || width == nullptr || height == nullptr || rgba == nullptr || !context_->Use())
        return false;
    GLuint texture = target->TextureName();
    if (!context_->colorScratch.Attach(context_->cache, GL_READ_FRAMEBUFFER, &texture, 1, 0)) return false;
    *width = static_cast<int>(target->Texture()->Desc().Width);
    *height = static_cast<int>(target->Texture()->Desc().Height);
    // Row 0 of our framebuffers is already the top row.
    return ReadPixels(&context_->counters, *width, *height, rgba, false);
}

bool Device::ReadWindow(int* width, int* height, std::vector<uint8_t>* rgba) {
    if (width == nullptr || height == nullptr || rgba == nullptr || !context_->Use()) return false;
    SDL_GL_GetDrawableSize(context_->Window(), width, height);
    context_->cache.BindReadFramebuffer(0);
    return ReadPixels(&context_->counters, *width, *height, rgba, true);
}

}  // namespace d3d10gl
