// Every GL call of the layer goes through these macros: they count the call
// for GlCounters and, in checked builds, report any GL error with the call's
// own text so the failing line can be found from the log alone.
#pragma once

#include "d3d10/gl_api.h"

#include "d3d10/gl_bridge.h"

namespace d3d10gl {

void AfterGlCall(GlCounters* counters, const char* call);

template <class T>
T AfterGlCallValue(T value, GlCounters* counters, const char* call) {
    AfterGlCall(counters, call);
    return value;
}

}  // namespace d3d10gl

#define GL_CALL(counters, call) ((call), ::d3d10gl::AfterGlCall((counters), #call))
#define GL_VALUE(counters, call) ::d3d10gl::AfterGlCallValue((call), (counters), #call)
