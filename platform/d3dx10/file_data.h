// Reading the files D3DX10 loads, named by wide Win32 strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win32/windows.h"

namespace d3dx10 {

enum class ReadResult { Ok, NotFound, TooLarge, Failed };

// Reads the whole file; files above `maxBytes` are refused before reading.
ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>* data);

// The file name as UTF-8, for opening and for messages.
std::string FileNameUtf8(LPCWSTR name);

}  // namespace d3dx10
