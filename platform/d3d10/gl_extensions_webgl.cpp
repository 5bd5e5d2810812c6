#include <emscripten/html5.h>

#include <cstring>

#include "d3d10/gl_extensions.h"

namespace d3d10gl {

bool UseGlExtension(const char* name) {
    // WebGL names its extensions without the "GL_".
    if (std::strncmp(name, "GL_", 3) == 0) name += 3;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    return context != 0 && emscripten_webgl_enable_extension(context, name);
}

bool IsWebGl() { return true; }

}  // namespace d3d10gl
