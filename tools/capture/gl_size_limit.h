// The largest square GL can draw into here, asked of a context of its own
// before the show makes the device's.
#pragma once

namespace capture {

// The smaller of GL_MAX_TEXTURE_SIZE and GL_MAX_RENDERBUFFER_SIZE (the back
// buffer is a texture, the depth buffer may be either); 0 when no GL context
// can be made, which the show then reports itself.
int GlSizeLimit();

}  // namespace capture
