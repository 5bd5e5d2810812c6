/*
 * Does the bookkeeping after each wrapped GL call.
 */
#include "d3d10/gl_calls.h"

#include <cstdio>

#include "d3d10/hook_slots.h"

namespace d3d10gl {

void AfterGlCall(GlCounters* counters, const char* call) {
    ++counters->glCalls;
#ifdef SHOW_GL_CHECKS
    // GL can hold several error flags and glGetError clears one at a time.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        ++GlErrorsSeen();
        std::fprintf(stderr, "GL error 0x%04x after %s\n", static_cast<unsigned>(error), call);
    }
#else
    (void)call;
#endif
}

}  // namespace d3d10gl
