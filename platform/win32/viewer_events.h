// The viewer's share of the window thread's events. Internal to this folder.
#pragma once

#include <SDL.h>

#include "win32/window_registry.h"

namespace platform {

// Takes what is the viewer's (its keys, the pointer's moves, a picture to
// redraw) before the show's messages are made from the event. True when the
// event is used up and no message is to be made of it.
bool TakeViewerEvent(const SDL_Event& event, WindowRecord* record);

// Shows or hides the pointer as the time since it moved asks; called at every pump.
void UpdatePointer();

}  // namespace platform
