#include "d3dx10/file_data.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "win32/wide_text.h"

namespace d3dx10 {

ReadResult ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>* data) {
    data->clear();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return errno == ENOENT || errno == ENOTDIR ? ReadResult::NotFound : ReadResult::Failed;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return ReadResult::Failed;
    const long size = std::ftell(file.get());
    if (size < 0) return ReadResult::Failed;
    if (static_cast<unsigned long>(size) > maxBytes) return ReadResult::TooLarge;
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) return ReadResult::Failed;
    data->resize(static_cast<size_t>(size));
    if (size > 0 && std::fread(data->data(), 1, data->size(), file.get()) != data->size()) {
        data->clear();
        return ReadResult::Failed;
    }
    return ReadResult::Ok;
}

std::string FileNameUtf8(LPCWSTR name) { return platform::WideToUtf8(name); }

}  // namespace d3dx10
