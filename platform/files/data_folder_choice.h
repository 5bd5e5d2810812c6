// The folders a test chose for bare names (SetDataFolders, in the tools'
// library); empty in the show, which searches the usual folders.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct DataFolderChoice {
    std::mutex mutex;
    std::vector<std::string> folders;
};

DataFolderChoice& TheDataFolderChoice();

}  // namespace platform
