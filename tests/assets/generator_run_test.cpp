// Runs the built generator as a user would, in its PCM-only mode (no lame needed).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "files/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Kept in sorted order, since it is compared directly with what ListDir returns. "icons" is a
// folder, and the music is a WAV because no MP3 is encoded in this mode.
const std::vector<std::string> kExpectedFiles = {"1.wav",  "c1.jpg", "chinito.jpg", "f1.jpg",       "f2.jpg",
                                                 "f3.jpg", "f4.jpg", "icons",       "sirius-5.jpg", "w8.jpg"};

std::vector<char> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every regular file below `dir`, as paths relative to it.
std::vector<std::string> FilesBelow(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Lists one level only and includes folders, unlike FilesBelow.
std::vector<std::string> ListDir(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The arguments reach the shell as written, so callers must quote their paths. Returns the exit
// code, or -1 if the command did not end by a normal exit.
int RunGenerator(const std::string& args) {
    const std::string command = std::string("'") + ASSETGEN_PROGRAM + "' " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Builds the value from the highest byte down: 44 AC 00 00 in hex gives 0xAC44 = 44100. The
// unsigned cast stops bytes of 0x80 and above from being sign-extended. The caller must make sure
// that four bytes exist at the offset.
std::uint32_t Le32(const std::vector<char>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Two runs at the same time into two folders.
TEST(GeneratorRun, PcmOnlyRunsAreByteIdenticalAndHoldTheWholePiece) {
    const platform::ScratchFolder scratch("assetgen-test");
    const fs::path root = scratch.path();
    auto first =
        std::async(std::launch::async, [&] { return RunGenerator("'" + (root / "a").string() + "' --pcm-only"); });
    auto second =
        std::async(std::launch::async, [&] { return RunGenerator("'" + (root / "b").string() + "' --pcm-only"); });
    // If this returns early, the destructor of the second future still waits for its run, so the
    // folder is not removed under a working generator.
    ASSERT_EQ(first.get(), 0);
    ASSERT_EQ(second.get(), 0);

    ASSERT_EQ(ListDir(root / "a"), kExpectedFiles);
    ASSERT_EQ(ListDir(root / "b"), kExpectedFiles);
    ASSERT_EQ(FilesBelow(root / "a"), FilesBelow(root / "b"));
    for (const std::string& name : FilesBelow(root / "a")) {
        const auto a = ReadAll(root / "a" / name);
        const auto b = ReadAll(root / "b" / name);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == b) << name << " differs between two runs";
    }

    const auto wav = ReadAll(root / "a" / "1.wav");
    fs::remove_all(root);
    // The checks below read fixed offsets up to byte 43, so a shorter file has to stop here.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.data(), 4), "RIFF");
    EXPECT_EQ(std::string(wav.data() + 8, 8), "WAVEfmt ");
    // The RIFF size leaves out the first eight bytes, its own tag and size field.
    EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
    // One 32-bit read covers two 16-bit fields: the format is in the low half and the channel
    // count in the high half, 0x00020001 together.
    EXPECT_EQ(Le32(wav, 20) & 0xffff, 1u);  // PCM
    EXPECT_EQ(Le32(wav, 20) >> 16, 2u);     // stereo
    EXPECT_EQ(Le32(wav, 24), 44100u);
    EXPECT_EQ(Le32(wav, 32) >> 16, 16u);  // bits per sample
    EXPECT_EQ(std::string(wav.data() + 36, 4), "data");
    EXPECT_EQ(Le32(wav, 40), wav.size() - 44);
    // Two channels of two bytes make 4 bytes a sample frame, so 120 s is 21,168,000 bytes.
    const double seconds = Le32(wav, 40) / 4.0 / 44100.0;
    EXPECT_GE(seconds, 120.0);
    EXPECT_LE(seconds, 125.0);
}

TEST(GeneratorArguments, WrongUseIsRefusedAndWritesNothing) {
    const platform::ScratchFolder scratch("assetgen-args");
    // The test never creates this folder, so finding it would mean that a refused run had written
    // something.
    const fs::path dir = scratch / "out";
    const std::string d = "'" + dir.string() + "'";
    // In order: no arguments, an option without a folder, an unknown option, two folders, and two
    // options that exclude each other. The shell joins the quoted path and the bare "-second" into
    // one word.
    const struct {
        std::string args;
    } cases[] = {{""}, {"--pcm-only"}, {d + " --loud"}, {d + " " + d + "-second"}, {d + " --pcm-only --icons-only"}};
    for (const auto& c : cases) {
        EXPECT_EQ(RunGenerator(c.args), 2) << "args: " << c.args;
        EXPECT_FALSE(fs::exists(dir)) << "args: " << c.args;
    }
}

}  // namespace
