// The show's window and its procedure.
#pragma once

#include "win32/windows.h"

bool InitializeWindow(HINSTANCE instance, int showCommand);
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
