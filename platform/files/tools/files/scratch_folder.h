// A fresh folder of its own for a tool or test to write into, removed with
// everything in it when the object goes. Built into platform_files_tools,
// which the show does not link.
#pragma once

#include <string>

namespace platform {

class ScratchFolder {
public:
    // <$TMPDIR or /tmp>/<prefix>-XXXXXX, made at once; path() is empty when
    // it could not be made.
    explicit ScratchFolder(const std::string& prefix = "show");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace platform
