// Finding and opening the data files: the folders in their order, a file that
// is found but unusable stopping the search, the size limit at its edge, and
// files that are not regular files refused at once with a reason instead of
// hanging or reading junk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "tests/support/temp_path.h"

namespace fs = std::filesystem;
using platform::DataFile;
using platform::DataFileStatus;

namespace {

// Makes missing parent folders first. An existing file is truncated and rewritten in place, not
// replaced by a new one, which the identity test relies on.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class DataFiles : public ::testing::Test {
protected:
    // Clears the folder before use as well as after, because a run that died before TearDown may
    // have left files that would change which copy is found.
    void SetUp() override {
        root_ = showtest::TempPath("data_files");
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

// Checks the path arithmetic alone, on folders that need not exist. The third folder comes from
// the executable's parent: /opt/show/bin/show gives /opt/show/bin, then /opt/show/share/show. A
// current folder equal to the executable's is listed once, "/x/y/../bin" collapses to "/x/bin",
// and an empty argument contributes no folder rather than an empty entry.
TEST_F(DataFiles, FoldersAreTheCurrentOneThenTheExecutablesThenShareBesideIt) {
    const struct {
        const char* name;
        std::string current, executable;
        std::vector<std::string> folders;
    } cases[] = {
        {"elsewhere", "/home/u/work", "/opt/show/bin/show", {"/home/u/work", "/opt/show/bin", "/opt/show/share/show"}},
        {"started beside it", "/opt/show/bin", "/opt/show/bin/show", {"/opt/show/bin", "/opt/show/share/show"}},
        {"unnormalised", "/a/./b/", "/x/y/../bin/show", {"/a/b", "/x/bin", "/x/share/show"}},
        {"no current folder", "", "/opt/bin/show", {"/opt/bin", "/opt/share/show"}},
        {"no executable", "/w", "", {"/w"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::DataFoldersFor(c.current, c.executable), c.folders);
    }
}

TEST_F(DataFiles, TheFirstFolderThatHasTheFileGivesIt) {
    const fs::path cwd = root_ / "work", bin = root_ / "prefix/bin", share = root_ / "prefix/share/show";
    const std::vector<std::string> folders = platform::DataFoldersFor(cwd.string(), (bin / "show").string());
    // The cases below speak of these three folders in this order, so a different list ends the
    // test here instead of failing each case confusingly.
    ASSERT_EQ(folders, (std::vector<std::string>{cwd.string(), bin.string(), share.string()}));
    const struct {
        const char* name;
        std::vector<fs::path> holders;  // the folders that hold a copy
        fs::path expected;
    } cases[] = {
        {"everywhere", {cwd, bin, share}, cwd},
        {"beside the executable and in share", {bin, share}, bin},
        {"only in share", {share}, share},
        {"in the current folder and share", {cwd, share}, cwd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the folders, so copies from the previous one go first; otherwise the
        // current folder's copy from "everywhere" would win in "only in share". Removing a file
        // that is not there is no error.
        for (const fs::path& folder : {cwd, bin, share}) fs::remove(folder / "Effects.fx");
        // Each copy holds the name of its own folder, so the bytes read back prove which copy was
        // opened, independently of what path() reports.
        for (const fs::path& folder : c.holders) WriteText(folder / "Effects.fx", folder.string());
        DataFile file = DataFile::OpenIn("Effects.fx", folders, 1000);
        ASSERT_TRUE(file.ok()) << file.why();
        EXPECT_EQ(file.path(), (c.expected / "Effects.fx").string());
        std::vector<uint8_t> data;
        ASSERT_TRUE(file.ReadAll(&data));
        EXPECT_EQ(std::string(data.begin(), data.end()), c.expected.string());
    }
}

// None of the three folders is created, so a missing folder counts like a missing file. The
// message is compared whole: commas between the folders, "and" before the last, and a single
// folder named alone.
TEST_F(DataFiles, AFileFoundNowhereNamesTheFoldersSearched) {
    const std::vector<std::string> folders = {(root_ / "a").string(), (root_ / "b").string(), (root_ / "c").string()};
    DataFile file = DataFile::OpenIn("1.mp3", folders, 1000);
    EXPECT_EQ(file.status(), DataFileStatus::NotFound);
    EXPECT_EQ(file.why(), "cannot open the file: No such file or directory (looked in " + folders[0] + ", " +
                              folders[1] + " and " + folders[2] + ")");
    DataFile one = DataFile::OpenIn("1.mp3", {folders[0]}, 1000);
    EXPECT_EQ(one.why(), "cannot open the file: No such file or directory (looked in " + folders[0] + ")");
}

// A pipe or a folder in the first place is that file's fault, reported as such,
// even when a good copy lies further on.
TEST_F(DataFiles, LimitAndFileKindsWhereTheFileIsFound) {
    // The limit is inclusive: 10 bytes are read in full, while 11 give TooLarge.
    constexpr size_t kLimit = 10;
    const fs::path first = root_ / "first", later = root_ / "later";
    // This copy is 4 bytes long, unlike any size made in the first folder, so a search that
    // wrongly went on past a bad file would show up as Ok with 4 bytes.
    WriteText(later / "w8.jpg", "good");
    const struct {
        const char* name;
        // Creates the case's object at the path given, which lies in the first folder searched.
        std::function<void(const fs::path&)> make;
        DataFileStatus status;
        size_t bytes;     // read when Ok
        std::string why;  // the reason given otherwise
    } cases[] = {
        {"at the limit", [](const fs::path& p) { WriteText(p, std::string(kLimit, 'x')); }, DataFileStatus::Ok, kLimit,
         ""},
        {"empty", [](const fs::path& p) { WriteText(p, ""); }, DataFileStatus::Ok, 0, ""},
        {"one byte over", [](const fs::path& p) { WriteText(p, std::string(kLimit + 1, 'x')); },
         DataFileStatus::TooLarge, 0, "the file is larger than 10 bytes"},
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, DataFileStatus::Unreadable, 0,
         "cannot read the file: it is a named pipe, not a regular file"},
        {"folder", [](const fs::path& p) { fs::create_directories(p); }, DataFileStatus::Unreadable, 0,
         "cannot read the file: Is a directory"},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, DataFileStatus::Unreadable,
         0, "cannot read the file: it is a device, not a regular file"},
        {"link to nothing", [](const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); }, DataFileStatus::Ok,
         4, ""},  // as if it were not there: the later copy
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The object may be a file, a pipe, a folder or a link, so the whole folder is removed and
        // made anew. remove_all does not follow links: the link to /dev/zero goes, the device
        // stays.
        fs::remove_all(first);
        fs::create_directories(first);
        c.make(first / "w8.jpg");
        DataFile file = DataFile::OpenIn("w8.jpg", {first.string(), later.string()}, kLimit);
        EXPECT_EQ(file.status(), c.status);
        EXPECT_EQ(file.why(), c.why);
        // Starts with three stale bytes, so the size check also shows that ReadAll replaces what
        // was there and leaves nothing behind on failure: the empty file and the refused ones must
        // all end at 0.
        std::vector<uint8_t> data{1, 2, 3};
        EXPECT_EQ(file.ReadAll(&data), c.status == DataFileStatus::Ok);
        EXPECT_EQ(data.size(), c.bytes);
    }
}

// Three comparisons: the same file opened twice is equal, a second file with the same bytes is
// not, and the first file after a rewrite is not. Contents and size match in the second, and size
// in the third, so neither can be what tells them apart.
TEST_F(DataFiles, IdentityTellsFilesApartWithoutReadingThem) {
    const fs::path a = root_ / "a.jpg", b = root_ / "b.jpg";
    WriteText(a, "same");
    WriteText(b, "same");
    const platform::FileIdentity first = DataFile::Open(a.string(), 100).identity();
    EXPECT_EQ(DataFile::Open(a.string(), 100).identity(), first);
    EXPECT_FALSE(DataFile::Open(b.string(), 100).identity() == first) << "another file with the same bytes";
    // Rewritten in place, same size, new modification time.
    WriteText(a, "SAME");
    // The first entry is the access time, left as it is; the second moves the modification time
    // one second past the recorded one. Without it, a rewrite soon after the first write could get
    // the same timestamp on a coarse clock.
    const timespec times[2] = {{0, UTIME_OMIT}, {first.modifiedSeconds + 1, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, a.c_str(), times, 0), 0);
    EXPECT_FALSE(DataFile::Open(a.string(), 100).identity() == first);
}

TEST_F(DataFiles, AFileThatShrinksWhileReadFails) {
    const fs::path path = root_ / "c1.jpg";
    WriteText(path, "0123456789");
    // The file is opened while it holds 10 bytes and cut to 4 afterwards, so the shortage can
    // appear only during ReadAll; ok() is still true before it.
    DataFile file = DataFile::Open(path.string(), 100);
    ASSERT_TRUE(file.ok());
    fs::resize_file(path, 4);
    std::vector<uint8_t> data;
    EXPECT_FALSE(file.ReadAll(&data));
    // The failed read also sets the reason on a file that had opened well, and the 4 bytes that
    // were still there are not handed out as a partial result.
    EXPECT_EQ(file.why(), "cannot read the file: it became shorter while read");
    EXPECT_TRUE(data.empty());
}

}  // namespace
