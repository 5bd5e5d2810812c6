// For tests that run the show's code beside the show's own files: bare names
// are looked for in these folders only. Empty: the usual folders again.
// Built into platform_files_tools, which the show does not link.
#pragma once

#include <string>
#include <vector>

namespace platform {

void SetDataFolders(std::vector<std::string> folders);

}  // namespace platform
