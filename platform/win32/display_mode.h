// What ChangeDisplaySettingsW leaves behind. Internal to this folder.
#pragma once

namespace platform {

// True after a display mode was asked for: popups then cover the whole
// display instead of switching the real mode.
bool PopupsCoverDisplay();

}  // namespace platform
