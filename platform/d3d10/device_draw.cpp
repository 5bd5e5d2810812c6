// Clears and draws: where recorded state reaches GL.
#include <algorithm>

#include "d3d10/desc_checks.h"
#include "d3d10/device.h"
#include "d3d10/gl_dialect.h"
#include "win32/platform_clock.h"

namespace d3d10gl {

// The clear covers the whole view, and the way it gets there depends on whether the view is bound.
// A bound single-slice view is cleared through the draw framebuffer by its slot number, and any
// other view is attached slice by slice to a scratch framebuffer.
void Device::ClearRenderTargetView(ID3D10RenderTargetView* view, const FLOAT color[4]) {
    // The cast gives null for a null view as well as for an object of another class, so one test
    // below covers both. A view made on another context is turned away too, since its GL names
    // mean nothing in this one.
    auto* target = dynamic_cast<RenderTargetView*>(view);
    if (target == nullptr || color == nullptr || target->SharedContext() != context_) return;
    if (platform::SteppingWithoutDrawing()) return;
    // Draws still held for merging were issued before this clear. They have to reach GL first, or
    // they would be submitted later and paint over the cleared target.
    FlushDraws();
    if (!context_->Use()) return;
    GlStateCache& cache = context_->cache;
    // A bound target is cleared through the framebuffer that draws into it:
    // llvmpipe (Mesa 22) loses a colour clear made through a second framebuffer
    // when the depth attachment is then cleared through a third one.
    GLint drawBuffer = 0;
    auto first = bound_.renderTargets.begin();
    auto bound = std::find(first, first + bound_.renderTargetCount, target);
    // ApplyTargets comes last in the test because it changes the framebuffer binding, and its
    // failure falls back to the scratch path. The slot in the bound array is also the GL draw
    // buffer: a view found at index 2 is cleared with drawBuffer 2.
    if (target->Slices() == 1 && bound != first + bound_.renderTargetCount && ApplyTargets(bound_)) {
        drawBuffer = static_cast<GLint>(bound - first);
    } else {
        // Every slice of the view, one at a time.
        for (UINT slice = 0; slice < target->Slices(); ++slice) {
            const GlAttachment attachment = target->Attachment(slice);
            if (!context_->colorScratch.Attach(cache, GL_DRAW_FRAMEBUFFER, &attachment, 1, GlAttachment{})) return;
            // The scratch framebuffer has one colour attachment, so both mask and clear use draw
            // buffer 0, whatever slot the view may have elsewhere.
            cache.SetColorMask(0, D3D10_COLOR_WRITE_ENABLE_ALL);
            GL_CALL(&context_->counters, glClearBufferfv(GL_COLOR, 0, color));
        }
        return;
    }
    // Clears ignore the blend state's write mask in D3D; GL's does not.
    cache.SetColorMask(drawBuffer, D3D10_COLOR_WRITE_ENABLE_ALL);
    GL_CALL(&context_->counters, glClearBufferfv(GL_COLOR, drawBuffer, color));
}

// Works like the colour clear: flush held draws, then clear through the bound framebuffer if this
// view is in it, otherwise through a scratch one for each slice. The flags are first reduced to
// what the format has, so a stencil-only clear of a depth-only format ends before it touches a
// framebuffer.
void Device::ClearDepthStencilView(ID3D10DepthStencilView* view, UINT clearFlags, FLOAT depth, UINT8 stencil) {
    auto* target = dynamic_cast<DepthStencilView*>(view);
    bool clearDepth = (clearFlags & D3D10_CLEAR_DEPTH) != 0;
    bool clearStencil = (clearFlags & D3D10_CLEAR_STENCIL) != 0;
    if (target == nullptr || target->SharedContext() != context_ || !(clearDepth || clearStencil)) return;
    if (platform::SteppingWithoutDrawing()) return;
    FlushDraws();
    if (!context_->Use()) return;
    GlStateCache& cache = context_->cache;
    // A format without stencil has none to clear.
    if (!target->Texture()->HasStencil()) clearStencil = false;
    if (!(clearDepth || clearStencil)) return;
    // True once the draw framebuffer is attached with this view in it. The loop then runs a single
    // time and skips the scratch attachment.
    bool bound = target->Slices() == 1 && target == bound_.depthStencil && ApplyTargets(bound_);
    GlCounters* counters = &context_->counters;
    for (UINT slice = 0; slice < target->Slices(); ++slice) {
        if (!bound && !context_->depthScratch.Attach(cache, GL_DRAW_FRAMEBUFFER, nullptr, 0, target->Attachment(slice)))
            return;
        // GL's clears obey the depth and stencil write masks, while D3D's do not, so the mask of
        // each part being cleared is opened first. Going through the cache keeps its record in
        // step for the next draw.
        if (clearDepth) cache.SetDepthMask(true);
        if (clearStencil) cache.SetStencilWriteMask(0xff);
        // Clearing both parts in one call lets GL treat a packed depth-stencil surface as a whole,
        // instead of keeping one half while it writes the other.
        if (clearDepth && clearStencil) {
            GL_CALL(counters, glClearBufferfi(GL_DEPTH_STENCIL, 0, depth, stencil));
        } else if (clearDepth) {
            GL_CALL(counters, glClearBufferfv(GL_DEPTH, 0, &depth));
        } else {
            // The integer clear reads a GLint through a pointer, so the 8-bit value is widened
            // into a local rather than passed by its own address.
            GLint value = stencil;
            GL_CALL(counters, glClearBufferiv(GL_STENCIL, 0, &value));
        }
    }
}

// Tests the draw against the recorded state before counting it, so a draw that could write nothing
// is neither counted nor held. When merging is on, the call ends in HoldDraw and GL sees the draw
// at a later flush; otherwise it goes out now as a run of one range.
void Device::Draw(UINT vertexCount, UINT startVertex) {
    // A frame stepped through keeps every call but its pixels.
    if (vertexCount == 0 || !CanDraw(bound_, false) || platform::SteppingWithoutDrawing()) return;
    // Counts the program's draws, whereas counters.draws counts submissions. Ten draws merged into
    // one run add 10 here and 1 there.
    ++context_->counters.deviceDraws;
    if (merging_) {
        HoldDraw(vertexCount, startVertex);
        return;
    }
    const GLint first = static_cast<GLint>(startVertex);
    const GLsizei count = static_cast<GLsizei>(vertexCount);
    SubmitArrays(bound_, false, &first, &count, 1);
}

// Indexed draws are not merged. Each one flushes what is held and then goes straight to GL with
// the bound state.
void Device::DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) {
    if (indexCount == 0 || !CanDraw(bound_, true) || platform::SteppingWithoutDrawing()) return;
    ++context_->counters.deviceDraws;
    // Held draws came earlier in the program's order, so they must be drawn before this one for
    // blending and depth to come out the same.
    FlushDraws();
    // Without base-vertex draws the vertex buffers start baseVertex vertices later instead.
    const INT shift = dialect::DrawsWithBaseVertex() ? 0 : baseVertex;
    if (!PrepareDraw(bound_, true, false, shift)) return;
    bool wide = bound_.indexFormat == DXGI_FORMAT_R32_UINT;
    // The start index becomes a byte offset into the index buffer. With indexOffset 64 and
    // startIndex 6, 16-bit indices start at 64 + 12 = 76 and 32-bit ones at 64 + 24 = 88. The cast
    // comes before the multiplication so that it is done at pointer width.
    uintptr_t offset = bound_.indexOffset + static_cast<uintptr_t>(startIndex) * (wide ? 4 : 2);
    // baseVertex reaches the draw by one route: shift is either 0, and the call carries all of it,
    // or equal to baseVertex, and the call carries 0 because the vertex buffers were already
    // moved.
    dialect::DrawElementsBaseVertex(&context_->counters, GlTopology(bound_.topology), static_cast<GLsizei>(indexCount),
                                    wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(offset),
                                    baseVertex - shift);
    ++context_->counters.draws;
}

// Both the unmerged Draw and SubmitRun end here. The state is a parameter, not read from bound_,
// because a held run draws with its own copy while the program may have bound other things since.
void Device::SubmitArrays(const DrawBindings& state, bool cullOff, const GLint* firsts, const GLsizei* counts,
                          size_t draws) {
    if (draws == 0 || !PrepareDraw(state, false, cullOff)) return;
    GLenum mode = GlTopology(state.topology);
    // One range is a plain draw; several are drawn in order, each its own
    // primitives, exactly as that many glDrawArrays.
    if (draws == 1)
        GL_CALL(&context_->counters, glDrawArrays(mode, firsts[0], counts[0]));
    else if (dialect::DrawsManyRanges())
        dialect::MultiDrawArrays(&context_->counters, mode, firsts, counts, static_cast<GLsizei>(draws));
    else
        DrawRangesIndexed(mode, firsts, counts, draws);
    ++context_->counters.draws;
}

// The same primitives in the same order as one draw per range: strips are
// cut apart by the restart index, lists keep only whole primitives, as each
// draw of its own would.
void Device::DrawRangesIndexed(GLenum mode, const GLint* firsts, const GLsizei* counts, size_t draws) {
    const bool strip = mode == GL_TRIANGLE_STRIP || mode == GL_LINE_STRIP;
    const GLsizei perPrimitive = mode == GL_TRIANGLES ? 3 : mode == GL_LINES ? 2 : 1;
    // The vector is a member, so its storage is kept from one call to the next; clearing it drops
    // the old indices without giving back the memory.
    std::vector<GLuint>& indices = rangeIndices_;
    indices.clear();
    for (size_t i = 0; i < draws; ++i) {
        // A leftover vertex would otherwise join the next range's first ones into a false
        // primitive. For triangles a count of 7 becomes 7 - 7 % 3 = 6, and a count of 2 becomes 0
        // and is skipped. Strips keep their full count.
        const GLsizei count = strip ? counts[i] : counts[i] - counts[i] % perPrimitive;
        if (count <= 0) continue;
        if (strip && !indices.empty()) indices.push_back(0xffffffffu);
        // Writes out the vertex numbers that the range would have read: first 10 with count 3
        // gives 10, 11, 12.
        for (GLsizei v = 0; v < count; ++v) indices.push_back(static_cast<GLuint>(firsts[i] + v));
    }
    if (indices.empty()) return;
    GlStateCache& cache = context_->cache;
    const GLuint buffer = context_->RangeIndexBuffer();
    if (buffer == 0 || vertexArray_ == nullptr) return;
    // The element buffer binding belongs to the vertex array, so this relies on PrepareDraw having
    // just chosen vertexArray_. It must also precede glBufferData, which fills whichever buffer is
    // bound there.
    context_->vertexArrays.BindElementBuffer(cache, vertexArray_, buffer);
    GlCounters* counters = &context_->counters;
    GL_CALL(counters, glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                                   indices.data(), GL_STREAM_DRAW));
    cache.SetCap(GlCap::PrimitiveRestart, strip);
    GL_CALL(counters, glDrawElements(mode, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr));
}

// Looks at recorded state without calling GL, so it can run before the context is made current.
// Draw and DrawIndexed use it to drop a call early, and PrepareDraw asks again about the state it
// is given.
bool Device::CanDraw(const DrawBindings& state, bool indexed) const {
    if (GlTopology(state.topology) == 0 || state.program.program == 0 || state.viewportCount == 0) return false;
    // A single-sample target has one sample: a mask without it writes nothing.
    if (!(state.sampleMask & 1)) return false;
    // DrawIndexed treats every format other than 32-bit as 16-bit, so anything else has to be
    // refused here or the indices would be read at the wrong width.
    if (indexed && (state.indexBuffer == nullptr ||
                    (state.indexFormat != DXGI_FORMAT_R32_UINT && state.indexFormat != DXGI_FORMAT_R16_UINT)))
        return false;
    return state.renderTargetCount != 0 || state.depthStencil != nullptr;
}

// Brings GL to the given state, and the caller may draw only if this returns true. The context is
// made current before the first GL call, and vertex input goes last because its result decides the
// return value.
bool Device::PrepareDraw(const DrawBindings& state, bool indexed, bool cullOff, INT vertexShift) {
    if (!CanDraw(state, indexed) || !context_->Use() || !ApplyTargets(state)) return false;
    ApplyViewportAndDepth(state);
    ApplyRasterizer(state, cullOff);
    ApplyBlend(state);
    ApplyShaderInputs(state);
    return ApplyVertexInput(state, indexed, vertexShift);
}

// Attaches the bound views to the framebuffer that draws use; the clears call it as well, to work
// through that same framebuffer. A null slot below renderTargetCount stays an empty attachment, so
// the views after it keep their draw buffer numbers.
bool Device::ApplyTargets(const DrawBindings& state) {
    if (state.renderTargetCount == 0 && state.depthStencil == nullptr) return false;
    GlAttachment colors[kTargets] = {};
    for (UINT i = 0; i < state.renderTargetCount; ++i)
        if (state.renderTargets[i] != nullptr) colors[i] = state.renderTargets[i]->Attachment();
    GlAttachment depth = state.depthStencil != nullptr ? state.depthStencil->Attachment() : GlAttachment{};
    return context_->drawTarget.Attach(context_->cache, GL_DRAW_FRAMEBUFFER, colors,
                                       static_cast<int>(state.renderTargetCount), depth);
}

// The viewport is in the show's pixels of the bound targets: scaled with them.
bool Device::TargetsScaled(const DrawBindings& state) const {
    if (!context_->renderScale.Scales()) return false;
    const Texture2D* texture = state.renderTargetCount > 0 && state.renderTargets[0] != nullptr
                                   ? state.renderTargets[0]->Texture()
                               : state.depthStencil != nullptr ? state.depthStencil->Texture()
                                                               : nullptr;
    return texture != nullptr && (texture->GlWidth() != static_cast<int>(texture->Desc().Width) ||
                                  texture->GlHeight() != static_cast<int>(texture->Desc().Height));
}

void Device::ApplyViewportAndDepth(const DrawBindings& state) {
    GlStateCache& cache = context_->cache;
    const D3D10_VIEWPORT& viewport = state.viewport;
    if (TargetsScaled(state)) {
        const PixelRect rect = context_->renderScale.Scale(
            viewport.TopLeftX, viewport.TopLeftY, static_cast<int>(viewport.Width), static_cast<int>(viewport.Height));
        cache.SetViewport(rect.x, rect.y, rect.width, rect.height);
    } else {
        cache.SetViewport(viewport.TopLeftX, viewport.TopLeftY, static_cast<GLsizei>(viewport.Width),
                          static_cast<GLsizei>(viewport.Height));
    }
    cache.SetDepthRange(viewport.MinDepth, viewport.MaxDepth);
    // No depth-stencil state objects here: D3D's default, test LESS, writes on.
    cache.SetCap(GlCap::DepthTest, true);
    cache.SetDepthFunc(GL_LESS);
    cache.SetDepthMask(true);
}

void Device::ApplyRasterizer(const DrawBindings& state, bool cullOff) {
    GlStateCache& cache = context_->cache;
    // A null state object means D3D's defaults, and these must be sent too, or the draw would
    // inherit the previous one's rasterizer settings.
    const GlRasterDesc& raster = state.rasterizerState != nullptr ? state.rasterizerState->Gl() : DefaultGlRaster();
    // cullOff marks a merged front-face pair: its one draw has to show the triangles that each of
    // the two culls would have let through.
    bool cull = raster.cull && !cullOff;
    cache.SetCap(GlCap::CullFace, cull);
    if (cull) cache.SetCullFace(raster.cullFace);
    // Without culling the winding only shows in a shader's facing input; a
    // merged pair's program reads none, so GL keeps whichever it has.
    if (!cullOff) cache.SetFrontFace(raster.frontFace);
    cache.SetPolygonMode(raster.wireframe);
    cache.SetCap(GlCap::DepthClamp, raster.depthClamp);
    cache.SetCap(GlCap::PolygonOffsetFill, raster.offset);
    if (raster.offset) cache.SetPolygonOffset(raster.offsetFactor, raster.offsetUnits);
}

void Device::ApplyBlend(const DrawBindings& state) {
    GlStateCache& cache = context_->cache;
    const GlBlendDesc& blend = state.blendState != nullptr ? state.blendState->Gl() : DefaultGlBlend();
    // A depth-only pass has no colour targets, but slot 0 is still set, so it does not keep the
    // enable and mask of an earlier draw.
    int targets = std::max(1, static_cast<int>(state.renderTargetCount));
    for (int i = 0; i < targets; ++i) {
        cache.SetBlendEnabled(i, blend.enable[i]);
        cache.SetColorMask(i, blend.writeMask[i]);
    }
    // The blend functions matter to GL only while blending is enabled, and the constant colour
    // only if a function uses it, so stale values can stay when they are not needed.
    if (blend.anyEnabled) cache.SetBlendFuncs(blend.funcs);
    if (blend.usesFactor) cache.SetBlendColor(state.blendFactor);
    cache.UseProgram(state.program.program);
    // Alpha-to-coverage on one sample: the program discards alpha below 0.5.
    if (state.program.alphaToCoverageLocation >= 0)
        cache.SetProgramUniform1f(state.program.program, state.program.alphaToCoverageLocation,
                                  blend.alphaToCoverage ? 1.0f : 0.0f);
}

void Device::ApplyShaderInputs(const DrawBindings& state) {
    GlStateCache& cache = context_->cache;
    for (int unit = 0; unit < state.textureUnitsUsed; ++unit) {
        const TextureBinding& binding = state.textures[unit];
        // An empty slot gets a texture of its own instead of being passed over; otherwise the
        // shader would sample whatever an earlier draw left on that unit.
        cache.BindTexture(unit, binding.view != nullptr ? binding.view->TextureName() : context_->EmptyTexture());
        cache.BindSampler(unit, binding.sampler);
    }
    for (int index = 0; index < state.uniformBindingsUsed; ++index)
        ApplyUniformBuffer(static_cast<GLuint>(index), state.uniformBuffers[index]);
}

// With merging on, uniform bytes can still be waiting in uniforms_, and this is where they are
// sent, just before the draw that reads them. With merging off, or with nothing recorded for the
// buffer, it is a plain bind.
void Device::ApplyUniformBuffer(GLuint index, GLuint buffer) {
    GlStateCache& cache = context_->cache;
    const UniformShadow::Bytes* wanted = merging_ && buffer != 0 ? uniforms_.Wanted(buffer) : nullptr;
    if (wanted != nullptr) {
        // A shader reading the same bytes from another buffer reads the same
        // values: the many instances of one effect set one matrix.
        GLuint bound = 0;
        // If index 0 has buffer 5 bound and the draw wants buffer 9 with the same bytes, buffer 5
        // stays and both upload and bind are saved. The test uses what the buffer holds in GL now,
        // not what is wanted for it.
        if (cache.BoundUniformBuffer(index, &bound) && bound != 0 && uniforms_.Holds(bound, *wanted)) return;
        if (!uniforms_.Holds(buffer, *wanted)) SendUniformBytes(buffer, *wanted);
    }
    cache.BindUniformBufferBase(index, buffer);
}

bool Device::ApplyVertexInput(const DrawBindings& state, bool indexed, INT vertexShift) {
    GlStateCache& cache = context_->cache;
    VertexArrayCache& arrays = context_->vertexArrays;
    VertexSlot slots[kVertexSlots];
    // Addresses and GL names can be used again once their object is freed, so the serials are
    // compared as well. The generation must match before vertexArray_ is trusted as a pointer into
    // the cache.
    bool same = vertexArray_ != nullptr && vertexArrayGeneration_ == arrays.Generation() &&
                appliedLayout_ == state.inputLayout &&
                appliedLayoutSerial_ == (state.inputLayout != nullptr ? state.inputLayout->Serial() : 0);
    for (int i = 0; i < kVertexSlots; ++i) {
        const VertexBinding& binding = state.vertexBuffers[i];
        if (binding.buffer != nullptr) {
            // Computed in 64 bits because the shift may be negative. With offset 64 and stride 32,
            // a shift of -2 gives 0 and is accepted, while -3 gives -32 and the draw is dropped.
            const int64_t offset = binding.offset + static_cast<int64_t>(vertexShift) * binding.stride;
            // D3D reads nothing before a buffer's start either.
            if (offset < 0 || offset > UINT32_MAX) return false;
            slots[i] = {binding.buffer->Name(), binding.buffer->Serial(), binding.stride, static_cast<UINT>(offset)};
        }
        const VertexSlot& applied = appliedSlots_[i];
        same = same && applied.buffer == slots[i].buffer && applied.serial == slots[i].serial &&
               applied.stride == slots[i].stride && applied.offset == slots[i].offset;
    }
    if (!same) {
        static const std::vector<VertexAttrib> kNoAttribs;
        InputLayout* layout = state.inputLayout;
        // Everything compared above is recorded again after this, so the next draw with the same
        // layout and slots takes the short path and just binds the vertex array.
        vertexArray_ = arrays.Bind(cache, layout != nullptr ? layout->Serial() : 0,
                                   layout != nullptr ? layout->Attribs() : kNoAttribs,
                                   layout != nullptr ? layout->SlotMask() : 0, slots);
        vertexArrayGeneration_ = arrays.Generation();
        appliedLayout_ = layout;
        appliedLayoutSerial_ = layout != nullptr ? layout->Serial() : 0;
        std::copy(slots, slots + kVertexSlots, appliedSlots_.begin());
    } else {
        cache.BindVertexArray(vertexArray_->vao);
    }
    if (indexed) {
        // Has to follow the choice of vertex array, which stores the element buffer binding. A
        // draw with DrawRangesIndexed may have left another buffer there.
        arrays.BindElementBuffer(cache, vertexArray_, state.indexBuffer->Name());
        // D3D10 strips always restart at the all-ones index.
        bool strip = IsStripTopology(state.topology);
        // Switched off for lists, where an all-ones index is an ordinary vertex number. For strips
        // the restart value follows the index width, since a 16-bit index can't equal 0xffffffff.
        cache.SetCap(GlCap::PrimitiveRestart, strip);
        if (strip) cache.SetPrimitiveRestartIndex(state.indexFormat == DXGI_FORMAT_R32_UINT ? 0xffffffffu : 0xffffu);
    }
    return true;
}

}  // namespace d3d10gl
