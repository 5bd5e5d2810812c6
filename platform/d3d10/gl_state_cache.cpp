/*
 * Filters GL state changes through a record of what the context holds, so a value that is already
 * set costs no GL call. Setters update held_ first and call GL, directly or through the dialect,
 * only when Update reports a change. The record is right only while such state is changed through
 * this class; after outside changes, Forget empties it and ApplyFixedState sets the base state
 * again. When a GL object is deleted, the matching Forget method brings the record in line with
 * what GL does to its bindings.
 */
#include "d3d10/gl_state_cache.h"

#include "d3d10/gl_dialect.h"

namespace d3d10gl {

// Clears the record, remembered uniforms included, and makes no GL call.
void GlStateCache::Forget() { held_ = {}; }

void GlStateCache::ApplyFixedState() {
    // D3D neither dithers nor scissors unless asked, and this layer has no
    // depth-stencil state objects: stencil stays off.
    SetCap(GlCap::Dither, false);
    // A scissor left on would also cut clears and framebuffer blits.
    SetCap(GlCap::ScissorTest, false);
    SetCap(GlCap::StencilTest, false);
}

// Draw and read bindings are recorded apart. Binding GL_FRAMEBUFFER directly would change both
// without the record knowing.
void GlStateCache::BindDrawFramebuffer(GLuint fbo) {
    if (held_.drawFbo.Update(fbo)) GL_CALL(counters_, glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo));
}

void GlStateCache::BindReadFramebuffer(GLuint fbo) {
    if (held_.readFbo.Update(fbo)) GL_CALL(counters_, glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo));
}

void GlStateCache::UseProgram(GLuint program) {
    if (held_.program.Update(program)) {
        NoteStateCall();
        GL_CALL(counters_, glUseProgram(program));
    }
}

// The index-buffer binding changes with the vertex array, so it cannot be recorded here as one
// value for the context; the array-buffer binding can.
void GlStateCache::BindVertexArray(GLuint vao) {
    if (held_.vao.Update(vao)) {
        NoteStateCall();
        GL_CALL(counters_, glBindVertexArray(vao));
    }
}

void GlStateCache::BindArrayBuffer(GLuint buffer) {
    if (held_.arrayBuffer.Update(buffer)) GL_CALL(counters_, glBindBuffer(GL_ARRAY_BUFFER, buffer));
}

void GlStateCache::BindCopyWriteBuffer(GLuint buffer) {
    if (held_.copyWriteBuffer.Update(buffer)) GL_CALL(counters_, glBindBuffer(GL_COPY_WRITE_BUFFER, buffer));
}

void GlStateCache::BindUniformBufferBase(GLuint index, GLuint buffer) {
    // The index also addresses the record's array, so a binding beyond its end is ignored.
    if (index >= kUniformBindings) return;
    if (held_.uniformBuffers[index].Update(buffer)) {
        NoteStateCall();
        GL_CALL(counters_, glBindBufferBase(GL_UNIFORM_BUFFER, index, buffer));
    }
}

// False for an index out of range or a binding that is not known; read *buffer only after true.
bool GlStateCache::BoundUniformBuffer(GLuint index, GLuint* buffer) const {
    return index < kUniformBindings && held_.uniformBuffers[index].Known(buffer);
}

void GlStateCache::ActiveUnit(GLuint unit) {
    if (held_.activeUnit.Update(unit)) GL_CALL(counters_, glActiveTexture(GL_TEXTURE0 + unit));
}

void GlStateCache::BindTexture(GLuint unit, GLuint texture) {
    if (unit >= kTextureUnits || held_.textures[unit].Is(texture)) return;
    // glBindTexture acts on the active unit, so the unit has to be selected before the bind.
    ActiveUnit(unit);
    held_.textures[unit].Update(texture);
    NoteStateCall();
    GL_CALL(counters_, glBindTexture(GL_TEXTURE_2D, texture));
}

void GlStateCache::BindTextureForUpload(GLuint texture) { BindTexture(0, texture); }

// glBindSampler takes the unit as an argument, so the active unit does not matter and stays as it
// is.
void GlStateCache::BindSampler(GLuint unit, GLuint sampler) {
    if (unit >= kTextureUnits) return;
    if (held_.samplers[unit].Update(sampler)) {
        NoteStateCall();
        GL_CALL(counters_, glBindSampler(unit, sampler));
    }
}

void GlStateCache::SetCap(GlCap cap, bool on) {
    int index = static_cast<int>(cap);
    // The wish is recorded before the enum is looked up, so a capability this GL lacks is not
    // looked up again until its value changes.
    if (!held_.caps[index].Update(on)) return;
    const GLenum name = dialect::CapEnum(cap);
    if (name == 0) return;
    NoteStateCall();
    if (on)
        GL_CALL(counters_, glEnable(name));
    else
        GL_CALL(counters_, glDisable(name));
}

// target indexes the record unchecked, so it must be a valid render-target slot.
void GlStateCache::SetBlendEnabled(int target, bool on) {
    if (!held_.blendEnabled[target].Update(on)) return;
    NoteStateCall();
    dialect::SetBlendEnabled(counters_, target, on);
}

// Bit 0 is red, 1 green, 2 blue and 3 alpha: 5 writes red and blue, 15 writes all four. target
// must be a valid slot here too.
void GlStateCache::SetColorMask(int target, uint8_t rgbaBits) {
    if (!held_.colorMasks[target].Update(rgbaBits)) return;
    NoteStateCall();
    dialect::SetColorMask(counters_, target, (rgbaBits & 1) != 0, (rgbaBits & 2) != 0, (rgbaBits & 4) != 0,
                          (rgbaBits & 8) != 0);
}

// Factors and equations form one record, so a change to any of them sends both calls.
void GlStateCache::SetBlendFuncs(const GlBlendFuncs& f) {
    if (!held_.blendFuncs.Update(f)) return;
    NoteStateCall();
    GL_CALL(counters_, glBlendFuncSeparate(f.srcRgb, f.dstRgb, f.srcAlpha, f.dstAlpha));
    GL_CALL(counters_, glBlendEquationSeparate(f.opRgb, f.opAlpha));
}

void GlStateCache::SetBlendColor(const std::array<float, 4>& c) {
    if (!held_.blendColor.Update(c)) return;
    NoteStateCall();
    GL_CALL(counters_, glBlendColor(c[0], c[1], c[2], c[3]));
}

void GlStateCache::SetCullFace(GLenum face) {
    if (!held_.cullFace.Update(face)) return;
    NoteStateCall();
    GL_CALL(counters_, glCullFace(face));
}

void GlStateCache::SetFrontFace(GLenum face) {
    if (!held_.frontFace.Update(face)) return;
    NoteStateCall();
    GL_CALL(counters_, glFrontFace(face));
}

void GlStateCache::SetPolygonMode(bool wireframe) {
    if (!held_.wireframe.Update(wireframe)) return;
    NoteStateCall();
    dialect::PolygonMode(counters_, wireframe);
}

// The values matter only while PolygonOffsetFill is enabled.
void GlStateCache::SetPolygonOffset(float factor, float units) {
    if (!held_.polygonOffset.Update({factor, units})) return;
    NoteStateCall();
    GL_CALL(counters_, glPolygonOffset(factor, units));
}

void GlStateCache::SetDepthFunc(GLenum func) {
    if (!held_.depthFunc.Update(func)) return;
    NoteStateCall();
    GL_CALL(counters_, glDepthFunc(func));
}

// The mask also governs depth clears: with it off, glClear leaves the depth buffer unchanged.
void GlStateCache::SetDepthMask(bool on) {
    if (!held_.depthMask.Update(on)) return;
    NoteStateCall();
    GL_CALL(counters_, glDepthMask(on ? GL_TRUE : GL_FALSE));
}

// Stencil clears obey this mask even though the stencil test is off.
void GlStateCache::SetStencilWriteMask(GLuint mask) {
    if (!held_.stencilWriteMask.Update(mask)) return;
    NoteStateCall();
    GL_CALL(counters_, glStencilMask(mask));
}

void GlStateCache::SetViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (!held_.viewport.Update({x, y, width, height})) return;
    NoteStateCall();
    GL_CALL(counters_, glViewport(x, y, width, height));
}

void GlStateCache::SetDepthRange(float nearZ, float farZ) {
    if (!held_.depthRange.Update({nearZ, farZ})) return;
    NoteStateCall();
    dialect::DepthRange(counters_, nearZ, farZ);
}

void GlStateCache::SetPrimitiveRestartIndex(GLuint index) {
    if (!held_.restartIndex.Update(index)) return;
    NoteStateCall();
    dialect::PrimitiveRestartIndex(counters_, index);
}

// glUniform1f writes to the program in use, so program must already be current through UseProgram.
// A negative location means the program has no such uniform, and nothing is sent.
void GlStateCache::SetProgramUniform1f(GLuint program, GLint location, float value) {
    if (location < 0) return;
    // Program 3 with location 2 gives the key 0x0000000300000002; ForgetProgram gets the program
    // back from the upper half.
    uint64_t key = (static_cast<uint64_t>(program) << 32) | static_cast<uint32_t>(location);
    auto [it, inserted] = held_.uniforms.try_emplace(key, value);
    // A key seen for the first time is sent whatever its value, because nothing is known yet of
    // what the program holds.
    if (!inserted && it->second == value) return;
    it->second = value;
    NoteStateCall();
    GL_CALL(counters_, glUniform1f(location, value));
}

void GlStateCache::ForgetBuffer(GLuint buffer) {
    // Deleting a buffer unbinds it from the context's general binding points;
    // indexed bindings are left in doubt.
    if (held_.arrayBuffer.Is(buffer)) held_.arrayBuffer.Update(0);
    if (held_.copyWriteBuffer.Is(buffer)) held_.copyWriteBuffer.Update(0);
    for (auto& binding : held_.uniformBuffers)
        if (binding.Is(buffer)) binding.Forget();
}

// GL puts texture 0 on the units of the current context that held a deleted texture, so 0 is
// recorded as a known value. A stale name would make a new texture with the same name look bound
// already.
void GlStateCache::ForgetTexture(GLuint texture) {
    for (auto& unit : held_.textures)
        if (unit.Is(texture)) unit.Update(0);
}

// Deleting the bound vertex array makes GL fall back to array 0.
void GlStateCache::ForgetVertexArray(GLuint vao) {
    if (held_.vao.Is(vao)) held_.vao.Update(0);
}

// One framebuffer can be bound for drawing and reading at once; deletion resets both to 0, so both
// are checked.
void GlStateCache::ForgetFramebuffer(GLuint fbo) {
    if (held_.drawFbo.Is(fbo)) held_.drawFbo.Update(0);
    if (held_.readFbo.Is(fbo)) held_.readFbo.Update(0);
}

void GlStateCache::ForgetProgram(GLuint program) {
    // A deleted program in use stays in use until another is; its uniforms
    // go with it, and a new program may get the same name.
    if (held_.program.Is(program)) held_.program.Forget();
    // erase returns the next entry, so the iterator advances by itself only when nothing was
    // removed.
    for (auto it = held_.uniforms.begin(); it != held_.uniforms.end();) {
        if (static_cast<GLuint>(it->first >> 32) == program)
            it = held_.uniforms.erase(it);
        else
            ++it;
    }
}

void GlStateCache::ForgetSampler(GLuint sampler) {
    // Deleting a sampler unbinds it from every unit.
    for (auto& unit : held_.samplers)
        if (unit.Is(sampler)) unit.Update(0);
}

}  // namespace d3d10gl
