// Reading whole data files: the size limit at its edge, and files that are
// not regular files fail at once with a reason instead of hanging or reading junk.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "d3dx10/file_data.h"
#include "tests/support/temp_path.h"

namespace {

struct FileCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    d3dx10::ReadResult expected;
    size_t bytes;     // read when Ok
    const char* why;  // the reason given otherwise
};

void WriteBytes(const std::string& path, size_t count) {
    std::ofstream(path, std::ios::binary) << std::string(count, 'x');
}

TEST(ReadWholeFile, LimitAndFileKinds) {
    constexpr size_t kLimit = 10;
    const FileCase cases[] = {
        {"at the limit", [](const std::string& p) { WriteBytes(p, kLimit); }, d3dx10::ReadResult::Ok, kLimit, ""},
        {"empty", [](const std::string& p) { WriteBytes(p, 0); }, d3dx10::ReadResult::Ok, 0, ""},
        {"one byte over", [](const std::string& p) { WriteBytes(p, kLimit + 1); }, d3dx10::ReadResult::TooLarge, 0,
         "the file is larger than 10 bytes"},
        {"missing", [](const std::string&) {}, d3dx10::ReadResult::NotFound, 0,
         "cannot open the file: No such file or directory"},
        {"named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         d3dx10::ReadResult::Failed, 0, "cannot read the file: not a regular file"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = showtest::TempPath(std::string("read ") + c.name);
        std::filesystem::remove_all(path);
        c.make(path);
        std::vector<uint8_t> data{1, 2, 3};
        std::string why = "stale";
        EXPECT_EQ(d3dx10::ReadWholeFile(path, kLimit, &data, &why), c.expected);
        EXPECT_EQ(data.size(), c.bytes);
        EXPECT_EQ(why, c.why);
        std::filesystem::remove_all(path);
    }
}

}  // namespace
