/*
 * Turns a file name into an open descriptor on a regular file, or into a status with a one-line
 * reason. A bare name goes through a list of folders, and the first folder where the name exists
 * settles the outcome, good or bad. The opened object then owns the descriptor together with the
 * identity and size seen at opening, and reading the contents relies on that size. Moving the
 * object or taking the descriptor passes ownership on and leaves -1 behind.
 */
#include "files/data_file.h"
#include "files/data_folder_choice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

namespace platform {
namespace {

std::string KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// "/a", "/a and /b", "/a, /b and /c".
std::string FolderList(const std::vector<std::string>& folders) {
    std::string text;
    for (size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) text += i + 1 == folders.size() ? " and " : ", ";
        text += folders[i];
    }
    return text;
}

FileIdentity IdentityOf(const struct stat& info) {
    FileIdentity id;
    id.device = static_cast<uint64_t>(info.st_dev);
    id.inode = static_cast<uint64_t>(info.st_ino);
    id.size = static_cast<uint64_t>(info.st_size);
    id.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    id.modifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
    return id;
}

}  // namespace

DataFile::~DataFile() {
    if (fd_ >= 0) close(fd_);
}

// The source is left with -1, so only one of the two objects closes the descriptor. Its status is
// copied, not reset, so a moved-from object can still report Ok.
DataFile::DataFile(DataFile&& other) noexcept
    : status_(other.status_),
      why_(std::move(other.why_)),
      path_(std::move(other.path_)),
      identity_(other.identity_),
      fd_(std::exchange(other.fd_, -1)) {}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        status_ = other.status_;
        why_ = std::move(other.why_);
        path_ = std::move(other.path_);
        identity_ = other.identity_;
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataFile DataFile::Open(const std::string& name, size_t maxBytes) {
    // The single empty folder makes OpenIn use the name exactly as given, without consulting
    // DataFolders().
    if (name.find('/') != std::string::npos) return OpenIn(name, {""}, maxBytes);
    return OpenIn(name, DataFolders(), maxBytes);
}

DataFile DataFile::OpenIn(const std::string& name, const std::vector<std::string>& folders, size_t maxBytes) {
    DataFile file;
    // Closes whatever is open before handing the object back, so a failed result never carries a
    // descriptor. The explicit move is needed because `file` is a captured reference and DataFile
    // cannot be copied.
    auto fail = [&file](DataFileStatus status, std::string why) {
        if (file.fd_ >= 0) close(std::exchange(file.fd_, -1));
        file.status_ = status;
        file.why_ = std::move(why);
        return std::move(file);
    };
    // Preset so that an empty folder list still yields a proper message; otherwise the last
    // folder's miss is the one reported.
    int notFound = ENOENT;
    for (const std::string& folder : folders) {
        const std::string path = folder.empty() ? name : folder + "/" + name;
        struct stat info {};
        // Looked at before it is opened: opening a device or a pipe can act on it.
        if (stat(path.c_str(), &info) != 0) {
            // ENOTDIR means part of the path is not a folder, which counts as absent like ENOENT.
            // Other errors, such as denied access, end the search.
            if (errno == ENOENT || errno == ENOTDIR) {
                notFound = errno;
                continue;
            }
            file.path_ = path;
            return fail(DataFileStatus::Unreadable, std::string("cannot open the file: ") + std::strerror(errno));
        }
        file.path_ = path;
        if (S_ISDIR(info.st_mode))
            return fail(DataFileStatus::Unreadable, std::string("cannot read the file: ") + std::strerror(EISDIR));
        if (!S_ISREG(info.st_mode))
            return fail(DataFileStatus::Unreadable,
                        "cannot read the file: it is " + KindOf(info.st_mode) + ", not a regular file");
        // Non-blocking and checked again on the descriptor: the name may have
        // been replaced by a pipe since it was looked at.
        file.fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (file.fd_ < 0)
            return fail(DataFileStatus::Unreadable, std::string("cannot open the file: ") + std::strerror(errno));
        if (fstat(file.fd_, &info) != 0)
            return fail(DataFileStatus::Unreadable, std::string("cannot read the file: ") + std::strerror(errno));
        if (!S_ISREG(info.st_mode)) return fail(DataFileStatus::Unreadable, "cannot read the file: not a regular file");
        // Taken from the descriptor, not from the earlier look at the name, so it describes the
        // file really opened. A file refused as too large has its identity set too.
        file.identity_ = IdentityOf(info);
        // A file of exactly `maxBytes` passes.
        if (static_cast<uintmax_t>(info.st_size) > maxBytes)
            return fail(DataFileStatus::TooLarge, "the file is larger than " + SizeText(maxBytes));
        file.status_ = DataFileStatus::Ok;
        return file;
    }
    std::string why = std::string("cannot open the file: ") + std::strerror(notFound);
    std::vector<std::string> named;
    for (const std::string& folder : folders)
        if (!folder.empty()) named.push_back(folder);
    if (!named.empty()) why += " (looked in " + FolderList(named) + ")";
    return fail(DataFileStatus::NotFound, why);
}

// Reads from the descriptor's current position and leaves it open at the end on success, so a
// second call on a non-empty file fails.
bool DataFile::ReadAll(std::vector<uint8_t>* data) {
    data->clear();
    if (fd_ < 0) return false;
    auto fail = [this, data](std::string why) {
        data->clear();
        close(std::exchange(fd_, -1));
        status_ = DataFileStatus::Unreadable;
        why_ = std::move(why);
        return false;
    };
    // The size seen at opening fixes the length: bytes appended since then are not read.
    data->resize(static_cast<size_t>(identity_.size));
    size_t done = 0;
    while (done < data->size()) {
        const ssize_t got = read(fd_, data->data() + done, data->size() - done);
        // A read may return less than asked: of 10 bytes, after 4 arrive the next call asks for 6
        // at offset 4. An interrupted call is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(std::string("cannot read the file: ") + std::strerror(errno));
        if (got == 0) return fail("cannot read the file: it became shorter while read");
        done += static_cast<size_t>(got);
    }
    return true;
}

int DataFile::TakeDescriptor() { return std::exchange(fd_, -1); }

// "/w" and "/opt/bin/show" give "/w", "/opt/bin" and "/opt/share/show".
std::vector<std::string> DataFoldersFor(const std::string& currentFolder, const std::string& executable) {
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    auto add = [&folders](const fs::path& folder) {
        if (folder.empty()) return;
        // Normalised as text only, so "/a/" and "/a/b/.." both become "/a" and are listed once;
        // links are not resolved.
        std::string text = folder.lexically_normal().string();
        while (text.size() > 1 && text.back() == '/') text.pop_back();
        for (const std::string& known : folders)
            if (known == text) return;
        folders.push_back(std::move(text));
    };
    add(currentFolder);
    if (!executable.empty()) {
        const fs::path beside = fs::path(executable).parent_path();
        add(beside);
        if (!beside.empty()) add(beside.parent_path() / "share" / "show");
    }
    return folders;
}

DataFolderChoice& TheDataFolderChoice() {
    // Never deleted, so the mutex stays usable while static objects are destroyed at exit.
    static auto* choice = new DataFolderChoice();
    return *choice;
}

std::vector<std::string> DataFolders() {
    {
        DataFolderChoice& choice = TheDataFolderChoice();
        std::lock_guard<std::mutex> lock(choice.mutex);
        // The copy is made while the lock is held; the enclosing block releases it before the file
        // system is asked.
        if (!choice.folders.empty()) return choice.folders;
    }
    std::error_code ec;
    std::string current = std::filesystem::current_path(ec).string();
    if (ec) current.clear();  // a removed working folder: the other two remain
    std::string executable = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) executable.clear();
    return DataFoldersFor(current, executable);
}

std::string SizeText(size_t bytes) {
    // 67108864 gives "64 MiB", 1500000 gives "1500000 bytes"; zero counts as a whole multiple and
    // gives "0 MiB".
    if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace platform
