#include "d3d10/gl_state_cache.h"

#include "d3d10/gl_dialect.h"

namespace d3d10gl {

namespace {

template <class Array>
void ForgetAll(Array& array) {
    for (auto& entry : array) entry.Forget();
}

}  // namespace

void GlStateCache::Forget() {
    drawFbo_.Forget();
    readFbo_.Forget();
    program_.Forget();
    vao_.Forget();
    arrayBuffer_.Forget();
    copyWriteBuffer_.Forget();
    activeUnit_.Forget();
    ForgetAll(uniformBuffers_);
    ForgetAll(textures_);
    ForgetAll(samplers_);
    ForgetAll(caps_);
    ForgetAll(blendEnabled_);
    ForgetAll(colorMasks_);
    blendFuncs_.Forget();
    blendColor_.Forget();
    cullFace_.Forget();
    frontFace_.Forget();
    wireframe_.Forget();
    depthFunc_.Forget();
    polygonOffset_.Forget();
    depthRange_.Forget();
    depthMask_.Forget();
    stencilWriteMask_.Forget();
    restartIndex_.Forget();
    viewport_.Forget();
    uniforms_.clear();
}

void GlStateCache::ApplyFixedState() {
    // D3D neither dithers nor scissors unless asked, and this layer has no
    // depth-stencil state objects: stencil stays off.
    SetCap(GlCap::Dither, false);
    SetCap(GlCap::ScissorTest, false);
    SetCap(GlCap::StencilTest, false);
}

void GlStateCache::BindDrawFramebuffer(GLuint fbo) {
    if (drawFbo_.Update(fbo)) GL_CALL(counters_, glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo));
}

void GlStateCache::BindReadFramebuffer(GLuint fbo) {
    if (readFbo_.Update(fbo)) GL_CALL(counters_, glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo));
}

void GlStateCache::UseProgram(GLuint program) {
    if (program_.Update(program)) {
        NoteStateCall();
        GL_CALL(counters_, glUseProgram(program));
    }
}

void GlStateCache::BindVertexArray(GLuint vao) {
    if (vao_.Update(vao)) {
        NoteStateCall();
        GL_CALL(counters_, glBindVertexArray(vao));
    }
}

void GlStateCache::BindArrayBuffer(GLuint buffer) {
    if (arrayBuffer_.Update(buffer)) GL_CALL(counters_, glBindBuffer(GL_ARRAY_BUFFER, buffer));
}

void GlStateCache::BindCopyWriteBuffer(GLuint buffer) {
    if (copyWriteBuffer_.Update(buffer)) GL_CALL(counters_, glBindBuffer(GL_COPY_WRITE_BUFFER, buffer));
}

void GlStateCache::BindUniformBufferBase(GLuint index, GLuint buffer) {
    if (index >= kUniformBindings) return;
    if (uniformBuffers_[index].Update(buffer)) {
        NoteStateCall();
        GL_CALL(counters_, glBindBufferBase(GL_UNIFORM_BUFFER, index, buffer));
    }
}

bool GlStateCache::BoundUniformBuffer(GLuint index, GLuint* buffer) const {
    return index < kUniformBindings && uniformBuffers_[index].Known(buffer);
}

void GlStateCache::ActiveUnit(GLuint unit) {
    if (activeUnit_.Update(unit)) GL_CALL(counters_, glActiveTexture(GL_TEXTURE0 + unit));
}

void GlStateCache::BindTexture(GLuint unit, GLuint texture) {
    if (unit >= kTextureUnits || textures_[unit].Is(texture)) return;
    ActiveUnit(unit);
    textures_[unit].Update(texture);
    NoteStateCall();
    GL_CALL(counters_, glBindTexture(GL_TEXTURE_2D, texture));
}

void GlStateCache::BindTextureForUpload(GLuint texture) { BindTexture(0, texture); }

void GlStateCache::BindSampler(GLuint unit, GLuint sampler) {
    if (unit >= kTextureUnits) return;
    if (samplers_[unit].Update(sampler)) {
        NoteStateCall();
        GL_CALL(counters_, glBindSampler(unit, sampler));
    }
}

void GlStateCache::SetCap(GlCap cap, bool on) {
    int index = static_cast<int>(cap);
    if (!caps_[index].Update(on)) return;
    const GLenum name = dialect::CapEnum(cap);
    if (name == 0) return;
    NoteStateCall();
    if (on)
        GL_CALL(counters_, glEnable(name));
    else
        GL_CALL(counters_, glDisable(name));
}

void GlStateCache::SetBlendEnabled(int target, bool on) {
    if (!blendEnabled_[target].Update(on)) return;
    NoteStateCall();
    dialect::SetBlendEnabled(counters_, target, on);
}

void GlStateCache::SetColorMask(int target, uint8_t rgbaBits) {
    if (!colorMasks_[target].Update(rgbaBits)) return;
    NoteStateCall();
    dialect::SetColorMask(counters_, target, (rgbaBits & 1) != 0, (rgbaBits & 2) != 0, (rgbaBits & 4) != 0,
                          (rgbaBits & 8) != 0);
}

void GlStateCache::SetBlendFuncs(const GlBlendFuncs& f) {
    if (!blendFuncs_.Update(f)) return;
    NoteStateCall();
    GL_CALL(counters_, glBlendFuncSeparate(f.srcRgb, f.dstRgb, f.srcAlpha, f.dstAlpha));
    GL_CALL(counters_, glBlendEquationSeparate(f.opRgb, f.opAlpha));
}

void GlStateCache::SetBlendColor(const std::array<float, 4>& c) {
    if (!blendColor_.Update(c)) return;
    NoteStateCall();
    GL_CALL(counters_, glBlendColor(c[0], c[1], c[2], c[3]));
}

void GlStateCache::SetCullFace(GLenum face) {
    if (!cullFace_.Update(face)) return;
    NoteStateCall();
    GL_CALL(counters_, glCullFace(face));
}

void GlStateCache::SetFrontFace(GLenum face) {
    if (!frontFace_.Update(face)) return;
    NoteStateCall();
    GL_CALL(counters_, glFrontFace(face));
}

void GlStateCache::SetPolygonMode(bool wireframe) {
    if (!wireframe_.Update(wireframe)) return;
    NoteStateCall();
    dialect::PolygonMode(counters_, wireframe);
}

void GlStateCache::SetPolygonOffset(float factor, float units) {
    if (!polygonOffset_.Update({factor, units})) return;
    NoteStateCall();
    GL_CALL(counters_, glPolygonOffset(factor, units));
}

void GlStateCache::SetDepthFunc(GLenum func) {
    if (!depthFunc_.Update(func)) return;
    NoteStateCall();
    GL_CALL(counters_, glDepthFunc(func));
}

void GlStateCache::SetDepthMask(bool on) {
    if (!depthMask_.Update(on)) return;
    NoteStateCall();
    GL_CALL(counters_, glDepthMask(on ? GL_TRUE : GL_FALSE));
}

void GlStateCache::SetStencilWriteMask(GLuint mask) {
    if (!stencilWriteMask_.Update(mask)) return;
    NoteStateCall();
    GL_CALL(counters_, glStencilMask(mask));
}

void GlStateCache::SetViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (!viewport_.Update({x, y, width, height})) return;
    NoteStateCall();
    GL_CALL(counters_, glViewport(x, y, width, height));
}

void GlStateCache::SetDepthRange(float nearZ, float farZ) {
    if (!depthRange_.Update({nearZ, farZ})) return;
    NoteStateCall();
    dialect::DepthRange(counters_, nearZ, farZ);
}

void GlStateCache::SetPrimitiveRestartIndex(GLuint index) {
    if (!restartIndex_.Update(index)) return;
    NoteStateCall();
    dialect::PrimitiveRestartIndex(counters_, index);
}

void GlStateCache::SetProgramUniform1f(GLuint program, GLint location, float value) {
    if (location < 0) return;
    uint64_t key = (static_cast<uint64_t>(program) << 32) | static_cast<uint32_t>(location);
    auto [it, inserted] = uniforms_.try_emplace(key, value);
    if (!inserted && it->second == value) return;
    it->second = value;
    NoteStateCall();
    GL_CALL(counters_, glUniform1f(location, value));
}

void GlStateCache::ForgetBuffer(GLuint buffer) {
    // Deleting a buffer unbinds it from the context's general binding points;
    // indexed bindings are left in doubt.
    if (arrayBuffer_.Is(buffer)) arrayBuffer_.Update(0);
    if (copyWriteBuffer_.Is(buffer)) copyWriteBuffer_.Update(0);
    for (auto& binding : uniformBuffers_)
        if (binding.Is(buffer)) binding.Forget();
}

void GlStateCache::ForgetTexture(GLuint texture) {
    for (auto& unit : textures_)
        if (unit.Is(texture)) unit.Update(0);
}

void GlStateCache::ForgetVertexArray(GLuint vao) {
    if (vao_.Is(vao)) vao_.Update(0);
}

void GlStateCache::ForgetFramebuffer(GLuint fbo) {
    if (drawFbo_.Is(fbo)) drawFbo_.Update(0);
    if (readFbo_.Is(fbo)) readFbo_.Update(0);
}

void GlStateCache::ForgetProgram(GLuint program) {
    // A deleted program in use stays in use until another is; its uniforms
    // go with it, and a new program may get the same name.
    if (program_.Is(program)) program_.Forget();
    for (auto it = uniforms_.begin(); it != uniforms_.end();) {
        if (static_cast<GLuint>(it->first >> 32) == program)
            it = uniforms_.erase(it);
        else
            ++it;
    }
}

void GlStateCache::ForgetSampler(GLuint sampler) {
    // Deleting a sampler unbinds it from every unit.
    for (auto& unit : samplers_)
        if (unit.Is(sampler)) unit.Update(0);
}

}  // namespace d3d10gl
