// The one place that picks the GL headers: the browser's WebGL 2 has no
// libepoxy and speaks OpenGL ES 3.0; every native build loads GL through
// libepoxy, which also serves an OpenGL ES context.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// The extensions' names use the core header's types: after it, in a block of its own.
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif
