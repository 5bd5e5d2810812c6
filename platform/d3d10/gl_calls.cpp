#include "d3d10/gl_calls.h"

#include <cstdio>

namespace d3d10gl {

namespace {
// Every GL error seen by AfterGlCall since the process began (checked builds
// only; never reset), from the thread that holds the GL context. Tests compare
// it before and after a case.
uint64_t glErrorCount = 0;
}

void AfterGlCall(GlCounters* counters, const char* call) {
    ++counters->glCalls;
#ifdef SHOW_GL_CHECKS
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        ++glErrorCount;
        std::fprintf(stderr, "GL error 0x%04x after %s\n", static_cast<unsigned>(error), call);
    }
#else
    (void)call;
#endif
}

uint64_t GlErrorCount() { return glErrorCount; }

}  // namespace d3d10gl
