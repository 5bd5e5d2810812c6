/*
 * Answers extension queries through libepoxy, for builds outside the browser.
 */
#include <epoxy/gl.h>

#include "d3d10/gl_extensions.h"

namespace d3d10gl {

bool UseGlExtension(const char* name) { return epoxy_has_gl_extension(name); }

bool IsWebGl() { return false; }

}  // namespace d3d10gl
