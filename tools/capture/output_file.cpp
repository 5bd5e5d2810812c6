#include "output_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace capture {

namespace {

namespace fs = std::filesystem;

std::string FolderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string HiddenName(const std::string& path, const std::string& suffix) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + string.
    std::string name = ".";
    name += fs::path(path).filename().string();
    name += suffix;
    return name;
}

// The pid in `name` as a run names what it leaves (prefix, pid, extension), or 0
// when `name` is not one.
pid_t IncompleteNamePid(const std::string& name, const std::string& prefix, const std::string& extension) {
    if (name.size() <= prefix.size() + extension.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
        return 0;
    }
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<pid_t>(std::atol(digits.c_str()));
}

bool ProcessGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string IncompletePath(const std::string& path, pid_t pid) {
    // Hidden, so that `*.mp4` and media libraries pass it by; it says what it
    // is, and carries the pid: two runs never share it, and one removes only its own.
    const std::string name =
        HiddenName(path, ".incomplete-" + std::to_string(pid) + fs::path(path).extension().string());
    return (fs::path(path).parent_path() / name).string();
}

void RemoveLeftIncomplete(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string prefix = HiddenName(path, ".incomplete-");
    const std::string extension = fs::path(path).extension().string();
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    // The folder of a --jobs run's parts has no extension.
    const std::string partsPrefix = HiddenName(path, ".parts-");
    std::vector<std::string> partFolders;
    while (const dirent* entry = readdir(dir)) {
        const pid_t pid = IncompleteNamePid(entry->d_name, prefix, extension);
        const pid_t partsPid = IncompleteNamePid(entry->d_name, partsPrefix, "");
        const pid_t owner = pid > 0 ? pid : partsPid;
        if (owner <= 0 || owner == getpid() || !ProcessGone(owner)) continue;
        const std::string left = folder + "/" + entry->d_name;
        struct stat info;
        if (lstat(left.c_str(), &info) != 0) continue;
        if (pid > 0 && S_ISREG(info.st_mode)) unlink(left.c_str());
        if (partsPid > 0 && S_ISDIR(info.st_mode)) partFolders.push_back(left);
    }
    closedir(dir);
    std::error_code ec;
    for (const std::string& left : partFolders) fs::remove_all(left, ec);  // links inside are not followed
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string* error,
                    std::atomic<const char*>* writing) {
    const std::string incomplete = IncompletePath(path, getpid());
    const auto fail = [&](int why) {
        unlink(incomplete.c_str());
        if (writing != nullptr) writing->store(nullptr);
        *error = "cannot write " + path + ": " + std::strerror(why);
        return false;
    };
    if (writing != nullptr) writing->store(incomplete.c_str());
    const int fd = open(incomplete.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return fail(errno);
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int why = n < 0 ? errno : EIO;
            close(fd);
            return fail(why);
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    // Some file systems (NFS) report a full disk only here.
    if (close(fd) != 0) return fail(errno);
    if (rename(incomplete.c_str(), path.c_str()) != 0) return fail(errno);
    if (writing != nullptr) writing->store(nullptr);
    return true;
}

bool CanWriteIn(const std::string& folder, std::string* error) {
    const std::string probe = IncompletePath((fs::path(folder) / "probe").string(), getpid());
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        *error = "cannot write in " + folder + ": " + std::strerror(errno);
        return false;
    }
    close(fd);
    unlink(probe.c_str());
    return true;
}

bool OutputClaim::Take(const std::string& output, std::string* error) {
    const std::string folder = FolderOf(output);
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) {
        *error = "cannot write " + output + ": " +
                 (errno == ENOENT ? "the folder " + folder + " does not exist" : folder + ": " + std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *error = "cannot write " + output + ": " + folder + " is not a folder";
        return false;
    }
    if (stat(output.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        *error = "cannot write " + output + ": it is a folder";
        return false;
    }
    const std::string lockPath = (fs::path(folder) / HiddenName(output, ".lock")).string();
    // The lock file goes when its holder ends: one taken on a file since
    // removed holds nothing, so the lock is taken again on the one there now.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            *error = "cannot write in " + folder + ": " + std::strerror(errno);
            return false;
        }
        // A file system without locks (ENOLCK) cannot tell; the run goes on.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            char text[16] = {};
            const ssize_t got = pread(fd, text, sizeof text - 1, 0);
            close(fd);
            const long holder = got > 0 ? std::atol(text) : 0;
            *error = "another capture " + (holder > 0 ? "(process " + std::to_string(holder) + ") " : std::string()) +
                     "is writing " + output + "; wait for it to end or choose another --output";
            return false;
        }
        struct stat held, named;
        if (fstat(fd, &held) == 0 && stat(lockPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            fd_ = fd;
            lockPath_ = lockPath;
            const std::string pid = std::to_string(getpid()) + "\n";
            if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
            RemoveLeftIncomplete(output);
            return true;
        }
        close(fd);
    }
    *error = "cannot lock " + lockPath + ": it keeps changing";
    return false;
}

void OutputClaim::Release() { ReleaseNow(); }

void OutputClaim::ReleaseNow() {
    if (fd_ < 0) return;
    // Removed while still held: no other run can take a lock on it meanwhile.
    unlink(lockPath_.c_str());
    close(fd_);
    fd_ = -1;
}

}  // namespace capture
