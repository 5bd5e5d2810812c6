// In the page the window is the canvas, and full screen is the page's own
// (Play asks for it; the browser keeps its keys to leave it): F11 and
// Alt+Enter switch nothing there.
#include "win32/window_cover.h"

namespace platform {

void SwitchCovering(WindowRecord*) {}

}  // namespace platform
