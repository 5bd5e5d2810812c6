/*
 * Asks for an 800 x 600 display mode, opens a borderless window of that size and answers its
 * messages. InitializeWindow registers WindowProc with the window class, stores the new handle in
 * DemoState.window and readies the clocks. RunFrameLoop later dispatches queued messages to
 * WindowProc, and the quit message posted there ends that loop.
 */
#include "app/window.h"

#include "app/frame_loop.h"
#include "shared/demo_state.h"

bool InitializeWindow(HINSTANCE instance, int showCommand) {
    // Starts uninitialised, so each field has to be assigned before RegisterClassExW reads it.
    WNDCLASSEXW windowClass;
    windowClass.cbSize = sizeof(WNDCLASSEXW);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour can stand in for a brush only as its index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOWFRAME + 1));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = L"firstwindow";
    windowClass.hIconSm = LoadIconW(nullptr, IDI_APPLICATION);
    if (!RegisterClassExW(&windowClass)) {
        MessageBoxW(nullptr, L"Error registering class", L"Error", MB_ICONERROR);
        return false;
    }

    DEVMODEW displayMode = {};
    displayMode.dmSize = sizeof(DEVMODEW);
    displayMode.dmPelsWidth = 800;
    displayMode.dmPelsHeight = 600;
    displayMode.dmBitsPerPel = 32;
    displayMode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    ChangeDisplaySettingsW(&displayMode, CDS_FULLSCREEN);

    DemoState.window = CreateWindowExW(WS_EX_APPWINDOW, L"firstwindow", L"Window Title", WS_POPUP, CW_USEDEFAULT,
                                       CW_USEDEFAULT, 800, 600, nullptr, nullptr, instance, nullptr);
    if (!DemoState.window) {
        MessageBoxW(nullptr, L"Error creating window", L"Error", MB_ICONERROR);
        return false;
    }
    ShowWindow(DemoState.window, showCommand);
    UpdateWindow(DemoState.window);

    PrepareClocks();
    return true;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) {
                // DestroyWindow sends WM_DESTROY straight back to this procedure, which posts
                // WM_QUIT, and RunFrameLoop breaks on that. Any answer but Yes leaves the show
                // running.
                if (MessageBoxW(nullptr, L"Are you sure you want to exit?", L"Really?", MB_YESNO | MB_ICONQUESTION) ==
                    IDYES)
                    DestroyWindow(window);
            }
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}
