// The largest square GL can draw into here, asked of a context of its own
// before the show makes the device's.
#pragma once

namespace capture {

// The least of GL's largest texture, renderbuffer and viewport sides, as the
// device holds its render size to; 0 when no GL context can be made, which
// the show then reports itself.
int GlSizeLimit();

}  // namespace capture
