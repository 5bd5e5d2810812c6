// No real mode switch: a crashed show can then never leave the desktop in a
// wrong mode. The popup that follows covers the display and the device's
// Present scales its picture to fit.
#include "win32/display_mode.h"

#include "win32/window_mode.h"
#include "win32/windows.h"

namespace platform {
namespace {
// Set by ChangeDisplaySettingsW (a mode: true, null: false); read by
// CreateWindowExW when it makes a popup.
bool coverDisplay = false;
// Set by the program's options before the show starts.
NormalWindowSize normalWindow;
}  // namespace

bool PopupsCoverDisplay() { return coverDisplay && normalWindow.width == 0; }

void UseNormalWindows(NormalWindowSize size) {
    normalWindow = size.width > 0 && size.height > 0 ? size : NormalWindowSize{};
}

NormalWindowSize NormalWindowRequest() { return normalWindow; }

}  // namespace platform

LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD flags) {
    if (!mode) {  // back to the registry mode
        platform::coverDisplay = false;
        return DISP_CHANGE_SUCCESSFUL;
    }
    const DWORD sizeFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    if ((mode->dmFields & sizeFields) != sizeFields || mode->dmPelsWidth == 0 || mode->dmPelsHeight == 0)
        return DISP_CHANGE_BADMODE;
    platform::coverDisplay = true;
    return DISP_CHANGE_SUCCESSFUL;
}
