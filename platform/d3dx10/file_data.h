// Reading the files D3DX10 loads, named by wide Win32 strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win32/windows.h"

namespace d3dx10 {

enum class ReadResult { Ok, NotFound, TooLarge, Failed };

// Reads the whole file; files above `maxBytes` are refused before reading.
// `why`, when given, gets one line for a failure, without the file's name:
// "cannot open the file: No such file or directory", "the file is larger than 16 MiB".
ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>* data,
                         std::string* why = nullptr);

// The file name as UTF-8, for opening and for messages.
std::string FileNameUtf8(LPCWSTR name);

}  // namespace d3dx10
