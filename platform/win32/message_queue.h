// The window thread's message queue. Internal to this folder; the show sees
// it through PeekMessageW and PostQuitMessage.
#pragma once

#include "win32/windows.h"

namespace platform {

void PostToQueue(const MSG& msg);
// Turns SDL's pending events into queued messages (the pacer calls it while
// a present waits, so that the window keeps answering).
void PumpWindowEvents();
// Drops what is still queued for a window that is being destroyed.
void PurgeQueuedMessages(HWND window);

}  // namespace platform
