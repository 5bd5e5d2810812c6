// Text conversions for handing Win32 strings to SDL and stderr.
#pragma once

#include <string>

#include "win32/windows.h"

namespace platform {

// UTF-32 wchar_t text to UTF-8; invalid code points become U+FFFD. Null gives "".
std::string WideToUtf8(LPCWSTR text);

// 8-bit text: kept as is when it is valid UTF-8, otherwise read as Latin-1.
std::string AnsiToUtf8(LPCSTR text);

// ASCII-case-insensitive comparison, as Win32 compares class names.
bool WideEqualsIgnoreCase(const std::wstring& a, LPCWSTR b);

}  // namespace platform
