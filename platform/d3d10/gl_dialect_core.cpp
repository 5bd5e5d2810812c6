// OpenGL 3.3 core with clip control: the desktop's GL.
#include <SDL.h>

#include "d3d10/gl_dialect.h"

namespace d3d10gl::dialect {

const char* Name() { return "OpenGL 3.3 core"; }

// SDL keeps these attributes globally and reads them when a context is created, so setting them
// later has no effect on an existing one.
void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

bool CheckContext(std::string* why) {
    bool core = false;
    if (epoxy_is_desktop_gl() && epoxy_gl_version() >= 33) {
        GLint profile = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        core = (profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
    }
    // D3D's depth range 0..1 and top-down rows come from clip control.
    if (core && (epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control"))) return true;
    *why = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
           " has no 3.3 core profile with clip control";
    return false;
}

// CheckContext must have passed: glClipControl exists only with GL 4.5 or GL_ARB_clip_control.
void SetUpContext(GlCounters* counters) { GL_CALL(counters, glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE)); }

GLenum CapEnum(GlCap cap) {
    switch (cap) {
        case GlCap::CullFace:
            return GL_CULL_FACE;
        case GlCap::DepthClamp:
            return GL_DEPTH_CLAMP;
        case GlCap::DepthTest:
            return GL_DEPTH_TEST;
        case GlCap::StencilTest:
            return GL_STENCIL_TEST;
        case GlCap::ScissorTest:
            return GL_SCISSOR_TEST;
        case GlCap::PolygonOffsetFill:
            return GL_POLYGON_OFFSET_FILL;
        case GlCap::PrimitiveRestart:
            return GL_PRIMITIVE_RESTART;
        case GlCap::Dither:
            return GL_DITHER;
        // Count is no capability; it ends at the 0 below, for which SetCap makes no call.
        case GlCap::Count:
            break;
    }
    return 0;
}

// Under glClipControl(GL_UPPER_LEFT) GL negates its facing computation, so
// the winding seen on screen keeps its D3D meaning without a swap.
GLenum FrontFace(bool frontCounterClockwise) { return frontCounterClockwise ? GL_CCW : GL_CW; }

// The core profile accepts only GL_FRONT_AND_BACK here, so both faces share one mode.
void PolygonMode(GlCounters* counters, bool wireframe) {
    GL_CALL(counters, glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL));
}

void DepthRange(GlCounters* counters, float nearZ, float farZ) { GL_CALL(counters, glDepthRange(nearZ, farZ)); }

void SetBlendEnabled(GlCounters* counters, int target, bool on) {
    if (on)
        GL_CALL(counters, glEnablei(GL_BLEND, target));
    else
        GL_CALL(counters, glDisablei(GL_BLEND, target));
}

// The mask limits clears as well as draws.
void SetColorMask(GlCounters* counters, int target, bool red, bool green, bool blue, bool alpha) {
    GL_CALL(counters, glColorMaski(target, red, green, blue, alpha));
}

// The value must suit the index type: 0xFFFF restarts a strip of 16-bit indices, while 0xFFFFFFFF
// would never match one. It counts only while GL_PRIMITIVE_RESTART is enabled.
void PrimitiveRestartIndex(GlCounters* counters, GLuint index) { GL_CALL(counters, glPrimitiveRestartIndex(index)); }

// The draw buffer is part of the framebuffer bound for drawing, so that one must be bound first.
void DrawToNoColor(GlCounters* counters) { GL_CALL(counters, glDrawBuffer(GL_NONE)); }

bool DrawsWithBaseVertex() { return true; }

// GL adds baseVertex to each index it fetches: index 5 with base 100 reads vertex 105. offset is a
// byte offset into the bound index buffer.
void DrawElementsBaseVertex(GlCounters* counters, GLenum mode, GLsizei count, GLenum type, const void* offset,
                            GLint baseVertex) {
    GL_CALL(counters, glDrawElementsBaseVertex(mode, count, type, offset, baseVertex));
}

bool DrawsManyRanges() { return true; }

// Firsts {0, 6} with counts {3, 3} draw vertices 0 to 2 and 6 to 8, and strips do not join across
// ranges.
void MultiDrawArrays(GlCounters* counters, GLenum mode, const GLint* firsts, const GLsizei* counts, GLsizei draws) {
    GL_CALL(counters, glMultiDrawArrays(mode, firsts, counts, draws));
}

// Desktop GL does not tie a buffer to its first target. The copy-write point leaves the bound
// vertex array's index buffer alone.
GLenum FirstBufferTarget(bool) { return GL_COPY_WRITE_BUFFER; }

GLenum AddressMode(SamplerAddress address) {
    switch (address) {
        case SamplerAddress::Wrap:
            return GL_REPEAT;
        case SamplerAddress::Mirror:
            return GL_MIRRORED_REPEAT;
        case SamplerAddress::Clamp:
            return GL_CLAMP_TO_EDGE;
        case SamplerAddress::Border:
            return GL_CLAMP_TO_BORDER;
        // The fallback agrees for coordinates from -1 to 1 and differs beyond: at 2.3 mirror-once
        // holds the edge at 1, while mirrored repeat samples 0.3.
        case SamplerAddress::MirrorOnce:
            return epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_texture_mirror_clamp_to_edge")
                       ? GL_MIRROR_CLAMP_TO_EDGE
                       : GL_MIRRORED_REPEAT;
    }
    return GL_REPEAT;
}

// These calls name the sampler object directly, so it need not be bound and the state cache is not
// involved. Without the extension, anisotropy keeps GL's default of 1.
void SamplerExtras(GlCounters* counters, GLuint sampler, const SamplerDesc& s) {
    GL_CALL(counters, glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, s.mipLodBias));
    GL_CALL(counters, glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, s.borderColor));
    if (s.anisotropic && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        GL_CALL(counters,
                glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(s.maxAnisotropy)));
}

// In nanoseconds, so one second.
GLuint64 LongestFenceWait() { return 1000000000; }

// D3D_CLIP changes nothing here because clip control already gives D3D's clip space. GLSL wants
// #version before any other code, so this text must come first in a shader.
const char* GlslPrologue() { return "#version 330 core\n#define D3D_CLIP(p) (p)\n"; }

}  // namespace d3d10gl::dialect
