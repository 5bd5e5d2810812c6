/*
 * Swaps in a whole new folder list under the choice's mutex; a second call replaces the first
 * list.
 */
#include "files/data_folders_hook.h"

#include <utility>

#include "files/data_folder_choice.h"

namespace platform {

void SetDataFolders(std::vector<std::string> folders) {
    DataFolderChoice& choice = TheDataFolderChoice();
    std::lock_guard<std::mutex> lock(choice.mutex);
    choice.folders = std::move(folders);
}

}  // namespace platform
