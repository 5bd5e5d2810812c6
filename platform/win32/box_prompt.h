// Where a message box is put to the user: SDL's box on the desktop, a
// dialog of the page in the browser. Internal to this folder.
#pragma once

#include "win32/message_box.h"
#include "win32/windows.h"

namespace platform {

// Shows the box and waits for its answer, a button ID of `request.flags`.
int AskWithBox(HWND owner, const MessageBoxRequest& request);

}  // namespace platform
