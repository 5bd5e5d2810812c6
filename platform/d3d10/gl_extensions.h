// GL extensions of an OpenGL ES context, asked for where they are offered.
// Natively libepoxy reports them (gl_extensions_epoxy.cpp); WebGL hands an
// extension's enums to the program only once it is enabled
// (gl_extensions_webgl.cpp). The build links one of the two.
#pragma once

namespace d3d10gl {

// True when the current context offers `name` ("GL_EXT_depth_clamp") and it
// can now be used.
bool UseGlExtension(const char* name);
// True in the browser, whose WebGL 2 is stricter than OpenGL ES 3.0.
bool IsWebGl();

}  // namespace d3d10gl
