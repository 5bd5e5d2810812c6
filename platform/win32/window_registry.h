// Records behind the Win32 class atoms and window handles. Internal to this folder.
#pragma once

#include <cstdint>
#include <string>

#include "win32/windows.h"

struct SDL_Window;

namespace platform {

struct WindowClassRecord {
    WORD atom = 0;
    std::wstring name;
    WNDPROC procedure = nullptr;
    UINT style = 0;
};

struct WindowRecord {
    HWND handle = nullptr;
    WNDPROC procedure = nullptr;
    std::wstring className;
    SDL_Window* sdlWindow = nullptr;  // kept until process exit, even once dead
    uint32_t sdlWindowId = 0;
    bool visible = false;
    bool covering = false;  // placed over the whole display (a popup after a display mode change)
    // Where a normal window was before it covered the display; 0 x 0: never was one.
    int windowedX = 0, windowedY = 0, windowedWidth = 0, windowedHeight = 0;
    bool destroying = false;  // WM_DESTROY is on its way
    bool alive = true;
};

// Classes: lookup by name or by atom passed as a MAKEINTATOM pointer.
WindowClassRecord* FindWindowClass(LPCWSTR nameOrAtom);
WindowClassRecord* AddWindowClass(const std::wstring& name, WNDPROC procedure, UINT style);
bool RemoveWindowClass(LPCWSTR nameOrAtom);

// Windows: a new record gets a fresh handle that is never reused.
WindowRecord* AddWindow();
// Live windows only (not yet destroyed).
WindowRecord* FindLiveWindow(HWND window);
WindowRecord* FindLiveWindowBySdlId(uint32_t sdlWindowId);
// The most recently created live window, or null.
WindowRecord* NewestLiveWindow();
bool ClassHasLiveWindows(const std::wstring& className);

}  // namespace platform
