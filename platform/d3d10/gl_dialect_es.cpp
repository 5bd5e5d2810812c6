// OpenGL ES 3.0, and WebGL 2 in the browser: no clip control, no indexed
// blend state, no base-vertex or multi-draws, no LOD bias; depth clamp,
// border colours and mirror-once only through extensions.
#include <SDL.h>

#include <cstdio>

#include "d3d10/gl_dialect.h"
#include "d3d10/gl_extensions.h"

#ifndef GL_DEPTH_CLAMP_EXT
// The guards let the file build with GL headers that lack these extension names as well as with
// headers that define them.
#define GL_DEPTH_CLAMP_EXT 0x864F
#endif
#ifndef GL_CLAMP_TO_BORDER_EXT
#define GL_CLAMP_TO_BORDER_EXT 0x812D
#endif
#ifndef GL_TEXTURE_BORDER_COLOR_EXT
#define GL_TEXTURE_BORDER_COLOR_EXT 0x1004
#endif
#ifndef GL_MIRROR_CLAMP_TO_EDGE_EXT
#define GL_MIRROR_CLAMP_TO_EDGE_EXT 0x8743
#endif
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

namespace d3d10gl::dialect {

namespace {

// What the context offers, found once it exists (one kind of context a process).
struct Extensions {
    // The flags stay false until SetUpContext fills them, and false selects the fallback.
    bool depthClamp = false;
    bool borderClamp = false;
    bool mirrorClamp = false;
    bool anisotropy = false;
};
// One record serves the whole process; setting up another context overwrites it.
Extensions& Offered() {
    static Extensions offered;
    return offered;
}

// Once per process: what this GL draws otherwise than Direct3D would.
void NoteOnce(bool* noted, const char* what) {
    // The flag belongs to the caller, which keeps a static one for each kind of note, so one
    // message does not silence another.
    if (*noted) return;
    *noted = true;
    std::fprintf(stderr, "Direct3D: OpenGL ES %s\n", what);
}

}  // namespace

const char* Name() { return "OpenGL ES 3.0"; }

void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

// "OpenGL ES 3.2" parses to 3 and 2 and passes. A desktop string such as "4.6.0" does not match
// the prefix, so sscanf returns 0 and the check fails. GL_VERSION can come back null, so it is
// tested before parsing and again for the message.
bool CheckContext(std::string* why) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (version != nullptr && std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) == 2 && major >= 3) return true;
    *why = std::string("the context is not OpenGL ES 3.0 or later: ") + (version != nullptr ? version : "no version");
    return false;
}

// Must run with the context current and before CapEnum, AddressMode or SamplerExtras, which read
// these answers. In the browser the query also enables the extension, without which its enums are
// rejected.
void SetUpContext(GlCounters*) {
    Extensions& offered = Offered();
    offered.depthClamp = UseGlExtension("GL_EXT_depth_clamp");
    offered.borderClamp = UseGlExtension("GL_EXT_texture_border_clamp");
    offered.mirrorClamp = UseGlExtension("GL_EXT_texture_mirror_clamp_to_edge");
    offered.anisotropy = UseGlExtension("GL_EXT_texture_filter_anisotropic");
}

GLenum CapEnum(GlCap cap) {
    switch (cap) {
        case GlCap::CullFace:
            return GL_CULL_FACE;
        case GlCap::DepthClamp: {
            static bool noted = false;
            if (!Offered().depthClamp) NoteOnce(&noted, "has no EXT_depth_clamp: depth clipping stays on");
            // A result of 0 makes SetCap skip the call, so GL never sees an enum it does not know.
            return Offered().depthClamp ? GL_DEPTH_CLAMP_EXT : 0;
        }
        case GlCap::DepthTest:
            return GL_DEPTH_TEST;
        case GlCap::StencilTest:
            return GL_STENCIL_TEST;
        case GlCap::ScissorTest:
            return GL_SCISSOR_TEST;
        case GlCap::PolygonOffsetFill:
            return GL_POLYGON_OFFSET_FILL;
        // Restart at the all-ones index of the index type, as D3D10's strips do;
        // WebGL always restarts there and has no switch for it.
        case GlCap::PrimitiveRestart:
            return IsWebGl() ? 0 : GL_PRIMITIVE_RESTART_FIXED_INDEX;
        case GlCap::Dither:
            return GL_DITHER;
        case GlCap::Count:
            break;
    }
    return 0;
}

// The vertex stage negates y: the winding GL sees is the mirror of D3D's.
GLenum FrontFace(bool frontCounterClockwise) { return frontCounterClockwise ? GL_CW : GL_CCW; }

// ES has no glPolygonMode, so the request is only noted and filling goes on.
void PolygonMode(GlCounters*, bool wireframe) {
    static bool noted = false;
    if (wireframe) NoteOnce(&noted, "has no wireframe: solid fill instead");
}

void DepthRange(GlCounters* counters, float nearZ, float farZ) { GL_CALL(counters, glDepthRangef(nearZ, farZ)); }

// ES 3.0 has one blend switch and one colour mask for all targets: target 0's
// rule all of them (the show draws to one target).
void SetBlendEnabled(GlCounters* counters, int target, bool on) {
    // Passing on another target's value would overwrite the choice made for target 0.
    if (target != 0) return;
    if (on)
        GL_CALL(counters, glEnable(GL_BLEND));
    else
        GL_CALL(counters, glDisable(GL_BLEND));
}

void SetColorMask(GlCounters* counters, int target, bool red, bool green, bool blue, bool alpha) {
    if (target == 0) GL_CALL(counters, glColorMask(red, green, blue, alpha));
}

// There is no index to set: the fixed restart index follows the index type, 0xFFFF for 16 bits and
// 0xFFFFFFFF for 32.
void PrimitiveRestartIndex(GlCounters*, GLuint) {}

// ES 3.0 has only the list form, glDrawBuffers. It changes the framebuffer bound for drawing, so
// that one must be bound first.
void DrawToNoColor(GlCounters* counters) {
    static const GLenum kNone = GL_NONE;
    GL_CALL(counters, glDrawBuffers(1, &kNone));
}

bool DrawsWithBaseVertex() { return false; }

// The base vertex is dropped, so the caller must already have moved the vertex offsets: base 100
// with a 32-byte stride means 3200 bytes further on.
void DrawElementsBaseVertex(GlCounters* counters, GLenum mode, GLsizei count, GLenum type, const void* offset, GLint) {
    GL_CALL(counters, glDrawElements(mode, count, type, offset));
}

bool DrawsManyRanges() { return false; }

// Gives the same picture as a multi-draw, but each range costs a GL call of its own.
void MultiDrawArrays(GlCounters* counters, GLenum mode, const GLint* firsts, const GLsizei* counts, GLsizei draws) {
    for (GLsizei i = 0; i < draws; ++i) GL_CALL(counters, glDrawArrays(mode, firsts[i], counts[i]));
}

// Binding as an index buffer changes the bound vertex array, so a caller passing true has to mind
// which array that is; RangeIndexBuffer binds array 0 first.
GLenum FirstBufferTarget(bool indexBuffer) { return indexBuffer ? GL_ELEMENT_ARRAY_BUFFER : GL_COPY_WRITE_BUFFER; }

GLenum AddressMode(SamplerAddress address) {
    switch (address) {
        case SamplerAddress::Wrap:
            return GL_REPEAT;
        case SamplerAddress::Mirror:
            return GL_MIRRORED_REPEAT;
        case SamplerAddress::Clamp:
            return GL_CLAMP_TO_EDGE;
        case SamplerAddress::Border: {
            static bool noted = false;
            if (!Offered().borderClamp) NoteOnce(&noted, "has no border colours: edge clamping instead");
            return Offered().borderClamp ? GL_CLAMP_TO_BORDER_EXT : GL_CLAMP_TO_EDGE;
        }
        // As on the desktop, mirrored repeat stands in, and it matches only from -1 to 1.
        case SamplerAddress::MirrorOnce:
            return Offered().mirrorClamp ? GL_MIRROR_CLAMP_TO_EDGE_EXT : GL_MIRRORED_REPEAT;
    }
    return GL_REPEAT;
}

void SamplerExtras(GlCounters* counters, GLuint sampler, const SamplerDesc& s) {
    static bool notedBias = false;
    if (s.mipLodBias != 0.0f) NoteOnce(&notedBias, "has no LOD bias: samplers ignore MipLODBias");
    bool border = false;
    // One axis with Border is enough to need the colour. It is sent only with the extension, since
    // the parameter is an invalid enum without it.
    for (SamplerAddress address : s.address) border = border || address == SamplerAddress::Border;
    if (border && Offered().borderClamp)
        GL_CALL(counters, glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR_EXT, s.borderColor));
    if (s.anisotropic && Offered().anisotropy)
        GL_CALL(counters,
                glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(s.maxAnisotropy)));
}

// In nanoseconds, one second outside the browser. A timeout of 0 only tests the fence, so a longer
// wait there takes repeated calls.
GLuint64 LongestFenceWait() { return IsWebGl() ? 0 : 1000000000; }

// z becomes 2z - w, so after the division by w depth 0 lands on -1 and depth 1 on 1: (0.5, 0.5,
// 0.25, 1) turns into (0.5, -0.5, -0.5, 1). ES fragment shaders have no default float precision,
// hence the precision lines. The #version line must stay first.
const char* GlslPrologue() {
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "#define D3D_CLIP(p) vec4((p).x, -(p).y, 2.0 * (p).z - (p).w, (p).w)\n";
}

}  // namespace d3d10gl::dialect
