// What GL currently holds, so that a setter only calls GL when the value
// differs. Every GL state change of the layer goes through here; anything
// that changes GL behind its back must call Forget().
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "d3d10/gl_calls.h"

namespace d3d10gl {

struct GlBlendFuncs {
    GLenum srcRgb = GL_ONE;
    GLenum dstRgb = GL_ZERO;
    GLenum srcAlpha = GL_ONE;
    GLenum dstAlpha = GL_ZERO;
    GLenum opRgb = GL_FUNC_ADD;
    GLenum opAlpha = GL_FUNC_ADD;
    bool operator==(const GlBlendFuncs&) const = default;
};

template <class T>
class Cached {
public:
    // True when GL must be called (the value is new or unknown).
    bool Update(const T& value) {
        if (known_ && value_ == value) return false;
        value_ = value;
        known_ = true;
        return true;
    }
    void Forget() { known_ = false; }
    bool Is(const T& value) const { return known_ && value_ == value; }
    bool Known(T* value) const {
        if (known_) *value = value_;
        return known_;
    }

private:
    T value_{};
    bool known_ = false;
};

enum class GlCap {
    CullFace,
    DepthClamp,
    DepthTest,
    StencilTest,
    ScissorTest,
    PolygonOffsetFill,
    PrimitiveRestart,
    Dither,
    Count
};

class GlStateCache {
public:
    static constexpr int kTargets = 8;
    static constexpr int kTextureUnits = 16;
    static constexpr int kUniformBindings = 16;

    explicit GlStateCache(GlCounters* counters) : counters_(counters) {}

    void Forget();
    // State the layer never changes after start-up (dither, scissor, stencil off).
    void ApplyFixedState();

    void BindDrawFramebuffer(GLuint fbo);
    void BindReadFramebuffer(GLuint fbo);
    void UseProgram(GLuint program);
    void BindVertexArray(GLuint vao);
    void BindArrayBuffer(GLuint buffer);
    void BindCopyWriteBuffer(GLuint buffer);
    void BindUniformBufferBase(GLuint index, GLuint buffer);
    // The buffer bound at `index`, when known.
    bool BoundUniformBuffer(GLuint index, GLuint* buffer) const;
    void BindTexture(GLuint unit, GLuint texture);
    // Uploads use unit 0; the draw that follows binds its own textures again.
    void BindTextureForUpload(GLuint texture);
    void BindSampler(GLuint unit, GLuint sampler);

    void SetCap(GlCap cap, bool on);
    void SetBlendEnabled(int target, bool on);
    void SetColorMask(int target, uint8_t rgbaBits);  // bit 0 red .. bit 3 alpha
    void SetBlendFuncs(const GlBlendFuncs& funcs);
    void SetBlendColor(const std::array<float, 4>& color);
    void SetCullFace(GLenum face);
    void SetFrontFace(GLenum face);
    void SetPolygonMode(bool wireframe);
    void SetPolygonOffset(float factor, float units);
    void SetDepthFunc(GLenum func);
    void SetDepthMask(bool on);
    void SetStencilWriteMask(GLuint mask);
    void SetViewport(GLint x, GLint y, GLsizei width, GLsizei height);
    void SetDepthRange(float nearZ, float farZ);
    void SetPrimitiveRestartIndex(GLuint index);
    // A float uniform of `program`, which must be the program in use.
    void SetProgramUniform1f(GLuint program, GLint location, float value);

    // Objects that were deleted: bindings of them revert or become unknown.
    void ForgetBuffer(GLuint buffer);
    void ForgetTexture(GLuint texture);
    void ForgetVertexArray(GLuint vao);
    void ForgetFramebuffer(GLuint fbo);
    void ForgetProgram(GLuint program);
    void ForgetSampler(GLuint sampler);

    GlCounters* Counters() const { return counters_; }

private:
    void NoteStateCall() { ++counters_->stateChanges; }
    void ActiveUnit(GLuint unit);

    GlCounters* counters_;
    // Everything GL is known to hold, in one record so that Forget() is one
    // assignment and a new member cannot be missed there.
    struct Held {
        Cached<GLuint> drawFbo, readFbo, program, vao, arrayBuffer, copyWriteBuffer, activeUnit;
        std::array<Cached<GLuint>, kUniformBindings> uniformBuffers;
        std::array<Cached<GLuint>, kTextureUnits> textures, samplers;
        std::array<Cached<bool>, static_cast<int>(GlCap::Count)> caps;
        std::array<Cached<bool>, kTargets> blendEnabled;
        std::array<Cached<uint8_t>, kTargets> colorMasks;
        Cached<GlBlendFuncs> blendFuncs;
        Cached<std::array<float, 4>> blendColor;
        Cached<GLenum> cullFace, frontFace, depthFunc;
        Cached<bool> wireframe;
        Cached<std::array<float, 2>> polygonOffset, depthRange;
        Cached<bool> depthMask;
        Cached<GLuint> stencilWriteMask, restartIndex;
        Cached<std::array<GLint, 4>> viewport;
        // (program << 32 | location) -> value; uniforms start at 0 when linked but
        // are set once per program anyway, since names can be reused.
        std::unordered_map<uint64_t, float> uniforms;
    };
    Held held_;
};

}  // namespace d3d10gl
