/*
 * Gives tests a window class whose messages can be read back from one shared log, and the display
 * mode they run in.
 */
#include "win32_test_support.h"

namespace win32test {

std::vector<LoggedMessage>& MessageLog() {
    static std::vector<LoggedMessage> log;
    return log;
}

LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageLog().push_back({window, message, wParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

// The counter makes each call's name new: logging1, then logging2.
std::wstring RegisterLoggingClass() {
    static int counter = 0;
    std::wstring name = L"logging" + std::to_wstring(++counter);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = name.c_str();
    RegisterClassExW(&wc);
    return name;
}

LONG UseFullScreen800x600() {
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = 800;
    mode.dmPelsHeight = 600;
    // Only the members flagged here are taken from `mode`; the zeroed rest is ignored.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    return ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN);
}

}  // namespace win32test
