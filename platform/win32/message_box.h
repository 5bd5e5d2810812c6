// Seams of MessageBoxW/MessageBoxA for tests, and the button rules they share.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32/windows.h"

namespace platform {

struct MessageBoxRequest {
    std::string caption;  // UTF-8, "Error" when the caller gave none
    std::string text;     // UTF-8
    UINT flags = 0;
};

// Replaces the SDL box: the handler's result is the box's answer. An empty
// handler restores the SDL box. The stderr line is written either way.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// The IDs of the buttons a box with `flags` shows, left to right.
std::vector<int> MessageBoxButtons(UINT flags);
// "Yes", "No", "OK", "Cancel".
const char* MessageBoxButtonLabel(int id);
// What Return picks (also the answer when no box can be shown).
int MessageBoxDefaultButton(UINT flags);
// What Escape picks: the Cancel or No button, or OK in a box with only OK.
int MessageBoxEscapeButton(UINT flags);

}  // namespace platform
