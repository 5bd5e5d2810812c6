// Scratch folders: each its own, under TMPDIR, gone with what was written in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/scratch_folder.h"
#include "tests/support/scoped_env.h"

namespace fs = std::filesystem;

namespace {

TEST(ScratchFolder, EachIsANewFolderUnderTmpdirRemovedWithItsContents) {
    // Made before TMPDIR is changed and declared outside the inner block, so it outlives the two
    // folders created within it.
    const platform::ScratchFolder parent("scratch-parent");
    ASSERT_TRUE(parent.ok());
    std::string first, second;
    {
        const showtest::ScopedEnv tmpdir("TMPDIR");
        tmpdir.Set(parent.path().c_str());
        // Both exist at once with the same prefix, so their names must differ in what follows it.
        const platform::ScratchFolder a("scratch-test"), b("scratch-test");
        ASSERT_TRUE(a.ok());
        ASSERT_TRUE(b.ok());
        EXPECT_NE(a.path(), b.path());
        EXPECT_EQ(fs::path(a.path()).parent_path(), fs::path(parent.path()));
        EXPECT_EQ(fs::path(a.path()).filename().string().rfind("scratch-test-", 0), 0u) << a.path();
        EXPECT_TRUE(fs::is_directory(a.path()));
        // A file inside a subfolder means that removal has to be recursive; deleting an empty
        // folder would not do.
        fs::create_directories(a / "inner");
        std::ofstream(a / "inner" + "/file") << "written";
        EXPECT_EQ(a / "name", a.path() + "/name");
        // The paths are copied out because both objects end with this block, and the checks after
        // it need them.
        first = a.path();
        second = b.path();
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

// The parent folder does not exist, so creation fails: the constructor must return normally, with
// ok() false and an empty path.
TEST(ScratchFolder, AFolderThatCannotBeMadeIsNotOk) {
    const showtest::ScopedEnv tmpdir("TMPDIR");
    tmpdir.Set("/nonexistent/folder");
    const platform::ScratchFolder folder("scratch-test");
    EXPECT_FALSE(folder.ok());
    EXPECT_EQ(folder.path(), "");
}

}  // namespace
