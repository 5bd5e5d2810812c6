/*
 * Converts wide file names to UTF-8 through the platform helper.
 */
#include "d3dx10/file_data.h"

#include "win32/wide_text.h"

namespace d3dx10 {

std::string FileNameUtf8(LPCWSTR name) { return platform::WideToUtf8(name); }

}  // namespace d3dx10
