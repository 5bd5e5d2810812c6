// Window classes, and the stock icon and cursor they name.
#include "win32/window_registry.h"

namespace {

// Distinct non-null values; nothing draws them. Never written: only their
// addresses are handed out.
char stockIcon;
char stockCursor;

}  // namespace

WORD RegisterClassExW(const WNDCLASSEXW* windowClass) {
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW)) return 0;
    if (!windowClass->lpfnWndProc || !windowClass->lpszClassName) return 0;
    if (reinterpret_cast<UINT_PTR>(windowClass->lpszClassName) < 0x10000) return 0;
    if (windowClass->lpszClassName[0] == 0) return 0;
    if (platform::FindWindowClass(windowClass->lpszClassName)) return 0;
    platform::WindowClassRecord* record =
        platform::AddWindowClass(windowClass->lpszClassName, windowClass->lpfnWndProc, windowClass->style);
    return record ? record->atom : 0;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
    platform::WindowClassRecord* record = platform::FindWindowClass(className);
    if (!record || platform::ClassHasLiveWindows(record->name)) return FALSE;
    return platform::RemoveWindowClass(className) ? TRUE : FALSE;
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) { return reinterpret_cast<HICON>(&stockIcon); }

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) { return reinterpret_cast<HCURSOR>(&stockCursor); }
