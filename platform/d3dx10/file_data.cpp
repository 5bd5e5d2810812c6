#include "d3dx10/file_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "win32/wide_text.h"

namespace d3dx10 {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

ReadResult Fail(ReadResult result, std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return result;
}

std::string SizeText(size_t bytes) {
    if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>* data, std::string* why) {
    data->clear();
    if (why) why->clear();
    // Non-blocking, so that a named pipe cannot hang the open.
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        const int error = errno;
        const ReadResult result = error == ENOENT || error == ENOTDIR ? ReadResult::NotFound : ReadResult::Failed;
        return Fail(result, why, std::string("cannot open the file: ") + std::strerror(error));
    }
    struct stat info {};
    if (fstat(file.get(), &info) != 0)
        return Fail(ReadResult::Failed, why, std::string("cannot read the file: ") + std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        return Fail(ReadResult::Failed, why, std::string("cannot read the file: ") + std::strerror(EISDIR));
    if (!S_ISREG(info.st_mode)) return Fail(ReadResult::Failed, why, "cannot read the file: not a regular file");
    if (static_cast<uintmax_t>(info.st_size) > maxBytes)
        return Fail(ReadResult::TooLarge, why, "the file is larger than " + SizeText(maxBytes));
    data->resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < data->size()) {
        const ssize_t got = read(file.get(), data->data() + done, data->size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            data->clear();
            return Fail(ReadResult::Failed, why,
                        got < 0 ? std::string("cannot read the file: ") + std::strerror(errno)
                                : std::string("cannot read the file: it became shorter while read"));
        }
        done += static_cast<size_t>(got);
    }
    return ReadResult::Ok;
}

std::string FileNameUtf8(LPCWSTR name) { return platform::WideToUtf8(name); }

}  // namespace d3dx10
