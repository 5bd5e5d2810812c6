// In the browser only the page can go full screen (it needs the user's
// click), so SDL is never asked to.
#include "win32/window_manager.h"

namespace platform {

bool FullscreenIsAnswered(SDL_Window*) { return false; }

}  // namespace platform
