// Win32 windows as SDL windows with an OpenGL surface.
#include <SDL.h>

#include <cstdio>

#include "win32/display_mode.h"
#include "win32/message_queue.h"
#include "win32/sdl_video.h"
#include "win32/sdl_window.h"
#include "win32/wide_text.h"
#include "win32/window_manager.h"
#include "win32/window_mode.h"
#include "win32/window_registry.h"

namespace {

int SdlSize(int size) { return (size == CW_USEDEFAULT || size < 1) ? 1 : size; }

// The program's icon on the window, for a desktop's task bar and switcher.
void SetIcon(SDL_Window* window) {
    const platform::AppIcon& icon = platform::AppIconOf();
    if (!icon.rgba) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(icon.rgba), icon.width,
                                                              icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

}  // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    platform::WindowClassRecord* windowClass = platform::FindWindowClass(className);
    if (!windowClass) return nullptr;
    // Copy what the record needs now: the class vector may move later.
    const std::wstring classNameCopy = windowClass->name;
    const WNDPROC procedure = windowClass->procedure;
    const char* appId = platform::AppId();
    if (!platform::EnsureSdlVideo(appId ? std::string(appId) : platform::WideToUtf8(classNameCopy.c_str())))
        return nullptr;
    platform::SetWindowGlAttributes();

    const bool popup = (style & WS_POPUP) != 0;
    Uint32 flags = SDL_WINDOW_OPENGL | ((style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    const platform::NormalWindowSize normal = platform::NormalWindowRequest();
    const bool asNormal = popup && normal.width > 0;
    if (popup && !asNormal) flags |= SDL_WINDOW_BORDERLESS;
    int sdlX = x, sdlY = y, sdlWidth = SdlSize(width), sdlHeight = SdlSize(height);
    if (asNormal) {
        // The user asked for a window: a frame to move and resize it by, where
        // the window manager puts it. Present fits the picture into any size.
        flags |= SDL_WINDOW_RESIZABLE;
        sdlX = sdlY = static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
        sdlWidth = normal.width;
        sdlHeight = normal.height;
    } else if (x == CW_USEDEFAULT) {
        // Win32 puts a popup with a default position at the top-left corner.
        sdlX = popup ? 0 : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
        sdlY = popup ? 0 : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
    }
    SDL_Rect display;
    const bool cover = popup && platform::PopupsCoverDisplay() && SDL_GetDisplayBounds(0, &display) == 0;
    const bool shown = (flags & SDL_WINDOW_SHOWN) != 0;
    if (cover) {
        // At the display's own place and size the window covers it where no
        // window manager runs; the fullscreen flag, set before it shows, is
        // for a manager that would place it elsewhere.
        sdlX = display.x;
        sdlY = display.y;
        sdlWidth = display.w;
        sdlHeight = display.h;
        flags = (flags & ~SDL_WINDOW_SHOWN) | SDL_WINDOW_HIDDEN;
    }
    const std::string title = platform::WideToUtf8(windowName);
    SDL_Window* sdlWindow = SDL_CreateWindow(title.c_str(), sdlX, sdlY, sdlWidth, sdlHeight, flags);
    if (!sdlWindow) {
        std::fprintf(stderr, "The window could not be opened: %s\n", SDL_GetError());
        return nullptr;
    }
    SetIcon(sdlWindow);
    if (cover) {
        if (platform::FullscreenIsAnswered(sdlWindow))
            SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (shown) SDL_ShowWindow(sdlWindow);
    }
    platform::WindowRecord* record = platform::AddWindow();
    record->procedure = procedure;
    record->className = classNameCopy;
    record->sdlWindow = sdlWindow;
    record->sdlWindowId = SDL_GetWindowID(sdlWindow);
    record->visible = shown;
    record->covering = cover;
    if (asNormal) {
        SDL_GetWindowPosition(sdlWindow, &record->windowedX, &record->windowedY);
        record->windowedWidth = sdlWidth;
        record->windowedHeight = sdlHeight;
    }
    return record->handle;
}

BOOL ShowWindow(HWND window, int showCommand) {
    platform::WindowRecord* record = platform::FindLiveWindow(window);
    if (!record) return FALSE;
    const BOOL wasVisible = record->visible ? TRUE : FALSE;
    if (showCommand == SW_HIDE) {
        SDL_HideWindow(record->sdlWindow);
        record->visible = false;
    } else {
        SDL_ShowWindow(record->sdlWindow);
        SDL_RaiseWindow(record->sdlWindow);
        record->visible = true;
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND window) { return platform::FindLiveWindow(window) ? TRUE : FALSE; }

BOOL DestroyWindow(HWND window) {
    platform::WindowRecord* record = platform::FindLiveWindow(window);
    if (!record || record->destroying) return FALSE;
    record->destroying = true;
    // As on Win32 the window disappears first, then its procedure hears of it.
    SDL_HideWindow(record->sdlWindow);
    record->visible = false;
    record->procedure(window, WM_DESTROY, 0, 0);
    record->alive = false;
    platform::PurgeQueuedMessages(window);
    // The SDL window stays: the device's GL context lives on it, and the show
    // releases device objects after its window is gone.
    return TRUE;
}

// Beside DestroyWindow: WM_CLOSE is the one message whose default ends a window.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) DestroyWindow(window);
    return 0;
}

namespace platform {

SDL_Window* SdlWindowFromHwnd(HWND window) {
    WindowRecord* record = FindLiveWindow(window);
    return record ? record->sdlWindow : nullptr;
}

}  // namespace platform
