// The entry point: the three start-up stages in order, then the frame loop and
// the release at exit.
#include "app/frame_loop.h"
#include "app/release.h"
#include "app/window.h"
#include "render/direct3d.h"
#include "shared/demo_state.h"
#include "show/population.h"

// A failed stage is not undone: the process ends right after its box, with
// exit code 1 so that a caller can tell it from a show that ran (0).
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
    if (!InitializeWindow(instance, showCommand)) {
        MessageBoxW(nullptr, L"Window Initialization - Failed", L"Error", MB_OK);
        return 1;
    }
    if (!InitializeDirect3D()) {
        MessageBoxW(nullptr, L"Direct3D Initialization - Failed", L"Error", MB_OK);
        return 1;
    }
    if (!InitializeScene()) {
        MessageBoxW(nullptr, L"Scene Initialization - Failed", L"Error", MB_OK);
        return 1;
    }
    RunFrameLoop();
    ReleaseObjects();
    return 0;
}
