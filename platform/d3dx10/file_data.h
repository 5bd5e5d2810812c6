// The names of the files D3DX10 loads, given as wide Win32 strings.
#pragma once

#include <string>

#include "win32/windows.h"

namespace d3dx10 {

// The file name as UTF-8, for opening and for messages.
std::string FileNameUtf8(LPCWSTR name);

}  // namespace d3dx10
