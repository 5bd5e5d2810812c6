// The show's data files (Effects.fx, the textures, 1.mp3), found and opened in
// one place. The show names them bare, as the Windows program opens them from
// its working folder; here a bare name is looked for in the current folder,
// then beside the executable, then in ../share/show beside it, so that both a
// build folder and an installed tree work from anywhere.
//
// Only regular files are opened, and never with a wait: a named pipe, a device
// or a folder in a file's place is refused like an unreadable file, before any
// read.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What tells one file from another without reading it.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

enum class DataFileStatus { Ok, NotFound, TooLarge, Unreadable };

class DataFile {
public:
    DataFile() = default;
    ~DataFile();
    DataFile(DataFile&& other) noexcept;
    DataFile& operator=(DataFile&& other) noexcept;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Opens `name`: a path with a folder in it as it is, a bare name in the first
    // of DataFolders() that has it. A file found but unusable stops the search
    // there: its fault is reported, not hidden by a copy further on. Files over
    // `maxBytes` are refused before reading.
    static DataFile Open(const std::string& name, size_t maxBytes);
    static DataFile OpenIn(const std::string& name, const std::vector<std::string>& folders, size_t maxBytes);

    bool ok() const { return status_ == DataFileStatus::Ok; }
    DataFileStatus status() const { return status_; }
    // One line for a failure, without the file's name: "cannot open the file:
    // No such file or directory (looked in /a and /b)", "the file is larger than 64 MiB".
    const std::string& why() const { return why_; }
    const std::string& path() const { return path_; }
    const FileIdentity& identity() const { return identity_; }

    // The whole file. On a failure `why()` says what happened and the file is closed.
    bool ReadAll(std::vector<uint8_t>* data);
    // Hands the open descriptor to the caller, who closes it; -1 when not open.
    int TakeDescriptor();

private:
    DataFileStatus status_ = DataFileStatus::NotFound;
    std::string why_;
    std::string path_;
    FileIdentity identity_;
    int fd_ = -1;
};

// The folders a bare name is looked for in, in order, without repeats: the
// current folder, the executable's folder (/proc/self/exe), and ../share/show
// beside it.
std::vector<std::string> DataFolders();
// The same for a given current folder and executable path.
std::vector<std::string> DataFoldersFor(const std::string& currentFolder, const std::string& executable);

// "64 MiB", "10 bytes": a size as a limit is written.
std::string SizeText(size_t bytes);

}  // namespace platform
