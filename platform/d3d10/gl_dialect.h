// What differs between the two GLs the layer speaks: OpenGL 3.3 core on the
// desktop (gl_dialect_core.cpp) and OpenGL ES 3.0, which is WebGL 2 in the
// browser (gl_dialect_es.cpp). The build links exactly one of the two; both
// define every name declared here and nothing else.
//
// Where the pictures keep D3D's conventions:
// - core: glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE) gives depth 0..1 and
//   row 0 at the top, and GL negates its facing so windings keep their meaning;
// - ES: the vertex stage rewrites clip space itself (depth 0..1 to -1..1, y
//   negated): SPIRV-Cross does it for effects, the prologue's D3D_CLIP for
//   the layer's own programs. Row 0 is again the top, so Present blits the
//   same way, but the winding GL sees is mirrored: front faces swap.
#pragma once

#include <string>

#include "d3d10/gl_state_cache.h"

namespace d3d10gl::dialect {

// The GL the build speaks, for messages: "OpenGL 3.3 core" or "OpenGL ES 3.0".
const char* Name();
// Asks SDL for this GL's context on the next SDL_GL_CreateContext.
void RequestContext();
// On the new, current context: false with `why` when it lacks what the
// layer cannot draw without.
bool CheckContext(std::string* why);
// State set once on a new context.
void SetUpContext(GlCounters* counters);

// GL's enum for a capability, or 0 where this GL has none: the cache then
// makes no call and the capability keeps GL's default.
GLenum CapEnum(GlCap cap);
GLenum FrontFace(bool frontCounterClockwise);
void PolygonMode(GlCounters* counters, bool wireframe);
void DepthRange(GlCounters* counters, float nearZ, float farZ);
void SetBlendEnabled(GlCounters* counters, int target, bool on);
void SetColorMask(GlCounters* counters, int target, bool red, bool green, bool blue, bool alpha);
void PrimitiveRestartIndex(GlCounters* counters, GLuint index);
// A framebuffer that draws to no colour attachment.
void DrawToNoColor(GlCounters* counters);

// Whether glDrawElementsBaseVertex exists; without it the caller moves the
// vertex buffers' offsets instead and draws with base vertex 0.
bool DrawsWithBaseVertex();
void DrawElementsBaseVertex(GlCounters* counters, GLenum mode, GLsizei count, GLenum type, const void* offset,
                            GLint baseVertex);
// Whether glMultiDrawArrays exists; without it the caller draws the ranges as
// one indexed draw (DrawRangesIndexed in device_draw.cpp).
bool DrawsManyRanges();
// Each range its own draw, in order.
void MultiDrawArrays(GlCounters* counters, GLenum mode, const GLint* firsts, const GLsizei* counts, GLsizei draws);

// The binding point a new buffer is first bound to for its upload. WebGL
// lets a buffer be an index buffer only if that is what it was first bound as.
GLenum FirstBufferTarget(bool indexBuffer);

// Sampler parameters beyond filters and LOD limits.
GLenum AddressMode(SamplerAddress address);
void SamplerExtras(GlCounters* counters, GLuint sampler, const SamplerDesc& desc);

// The longest glClientWaitSync timeout this GL takes (WebGL takes 0 only).
GLuint64 LongestFenceWait();

// The first lines of the layer's own GLSL programs: version, precision, and
// D3D_CLIP(p), which takes a D3D clip-space position to this GL's.
const char* GlslPrologue();

}  // namespace d3d10gl::dialect
