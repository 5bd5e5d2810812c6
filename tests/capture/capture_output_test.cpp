// show-capture meeting bad places to write and odd files to read, each row a
// fresh process: a full disk under its pictures, a folder that is missing or
// read-only, an output another capture is writing, what a killed run left, a
// changed file in the current folder, a soundtrack that is no sound. Each
// ends within seconds with one line that says what happened, and leaves no
// process and no file but its result.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "media_probe.h"
#include "process_watch.h"
#include "program_runner.h"

namespace {

using capture_test::ProgramResult;
using capture_test::RunningProgram;
using capture_test::ScratchDir;
using capture_test::SmallDisk;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Seconds a row's run may take: a few times what the slowest row takes under
// the sanitizers on a loaded machine, far below the whole show that a case
// which fails to stop early would draw.
constexpr double kCaseBound = 15;
// A run that the row's own meets while it is still going.
const std::vector<std::string> kLongRun = {"--fps", "60", "--jobs", "1"};

struct Row {
    ~Row() {
        if (other) other->Signal(SIGKILL);  // a row that failed early
    }
    ScratchDir work;
    SmallDisk disk;
    std::unique_ptr<RunningProgram> other;  // a capture running beside the row's
    std::string skip;                       // why the row cannot run here
    std::map<std::string, std::string> words = {{"{self}", std::to_string(getpid())}};
};

std::string Fill(std::string text, const Row& row) {
    std::map<std::string, std::string> words = row.words;
    words["{work}"] = row.work.path();
    for (const auto& [word, value] : words) {
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + value.size())) {
            text.replace(at, word.size(), value);
        }
    }
    return text;
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The same bytes every run, and no file format any decoder knows.
std::string Noise(size_t size) {
    std::mt19937 generator(29);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator() & 0xff);
    return bytes;
}

// A pid that no process has now: one that has just ended.
pid_t EndedPid() {
    RunningProgram done({"true"});
    const pid_t pid = done.Pid();
    done.Wait();
    return pid;
}

bool WaitFor(const std::string& path, double seconds) {
    const auto limit = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < limit) {
        std::error_code ec;
        if (fs::file_size(path, ec) > 0 && !ec) return true;
        usleep(5 * 1000);
    }
    return false;
}

std::unique_ptr<RunningProgram> LongCapture(const std::string& output) {
    std::vector<std::string> args = {capture_test::CapturePath()};
    args.insert(args.end(), kLongRun.begin(), kLongRun.end());
    args.insert(args.end(), {"--output", output});
    return std::make_unique<RunningProgram>(args);
}

void MountSmallDisk(Row& row, const std::string& folder, bool readOnly) {
    fs::create_directory(row.work / folder);
    std::string why;
    if (!row.disk.Mount(row.work / folder, &why, "64k", readOnly)) row.skip = why;
}

void FullPictureDisk(Row& row) { MountSmallDisk(row, "shots", false); }
void ReadOnlyFolder(Row& row) { MountSmallDisk(row, "ro", true); }

void LeftByAKilledPictureRun(Row& row) {
    WriteFile(row.work / (".frame_001.000.png.incomplete-" + std::to_string(EndedPid()) + ".png"), "half");
}

void AnotherCaptureWriting(Row& row) {
    row.other = LongCapture(row.work / "same.mp4");
    row.words["{other}"] = std::to_string(row.other->Pid());
    // It holds the output once its lock file names it.
    if (!WaitFor(row.work / ".same.mp4.lock", 60)) row.skip = "the first capture never took its output";
}

// A real SIGKILL mid-run, and a file named for a process that still runs (this one).
void LeftByAKilledRun(Row& row) {
    std::unique_ptr<RunningProgram> killed = LongCapture(row.work / "show.mp4");
    const std::string killedPid = std::to_string(killed->Pid());
    const std::string left = row.work / (".show.mp4.incomplete-" + killedPid + ".mp4");
    const bool writing = WaitFor(left, 60);
    killed->Signal(SIGKILL);
    killed->Wait();
    if (!writing || !fs::exists(left)) row.skip = "the killed run left no file to remove";
    WriteFile(Fill(row.work / ".show.mp4.incomplete-{self}.mp4", row), "");
    // A --jobs run killed as a whole leaves its folder of parts.
    const fs::path parts = row.work / (".show.mp4.parts-" + killedPid);
    fs::create_directory(parts);
    WriteFile(parts / "part-000.mp4", "");
    WriteFile(parts / "part-000.log", "");
    fs::create_directory(Fill(row.work / ".show.mp4.parts-{self}", row));
    WriteFile(Fill(row.work / ".show.mp4.parts-{self}/part-000.mp4", row), "");
}

void ChangedTexture(Row& row) { WriteFile(row.work / "chinito.jpg", Noise(3000)); }
void MusicThatIsNoSound(Row& row) { WriteFile(row.work / "1.mp3", Noise(5000)); }

struct OutputCase {
    const char* name;
    void (*setUp)(Row&);  // null: none
    std::vector<std::string> args;
    bool fromWork;  // started in the work folder, else in the show's
    int exitCode;
    const char* line;               // starts the one line that says what happened
    bool onlyLine;                  // nothing else on stderr: nothing was drawn
    std::vector<std::string> left;  // the files in the work folder afterwards
    int streams;                    // of show.mp4; 0: not looked at
};

std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class CaptureOutputTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0) << std::strerror(errno); }
};

TEST_F(CaptureOutputTest, EachOutputCaseEndsSoonInOneLineAndLeavesOnlyItsResult) {
    const std::vector<std::string> shortVideo = {"--fps", "5", "--seconds", "1", "--output", "{work}/show.mp4"};
    const OutputCase cases[] = {
        {"PNG frames on a full disk",
         FullPictureDisk,
         {"--fps", "5", "--frames-at", "1,12", "--png-dir", "{work}/shots"},
         false,
         1,
         "show-capture: cannot write {work}/shots/frame_012.000.png: No space left on device",
         false,
         {"shots/frame_001.000.png"},
         0},
        {"PNG frames, and what a killed run left of one",
         LeftByAKilledPictureRun,
         {"--fps", "5", "--frames-at", "1", "--png-dir", "{work}"},
         false,
         0,
         "{work}/frame_001.000.png: frame 5, show time 1.000 s",
         false,
         {"frame_001.000.png"},
         0},
        {"--render-size above what ffmpeg takes",
         nullptr,
         {"--render-size", "16384x16384", "--output", "{work}/show.mp4"},
         false,
         2,
         "show-capture: --render-size: '16384x16384' is more than ffmpeg takes: (W + 128) x (H + 128) must be at "
         "most 268435455, as in 16254x16254 or 16384x16128",
         false,
         {},
         0},
        {"--output into a folder that does not exist",
         nullptr,
         {"--fps", "5", "--seconds", "1", "--output", "{work}/no/such/show.mp4"},
         false,
         1,
         "show-capture: cannot write {work}/no/such/show.mp4: the folder {work}/no/such does not exist",
         true,
         {},
         0},
        {"--output into a read-only folder",
         ReadOnlyFolder,
         {"--fps", "5", "--seconds", "1", "--output", "{work}/ro/show.mp4"},
         false,
         1,
         "show-capture: cannot write in {work}/ro: Read-only file system",
         true,
         {},
         0},
        {"--png-dir that is read-only",
         ReadOnlyFolder,
         {"--fps", "5", "--frames-at", "1", "--png-dir", "{work}/ro"},
         false,
         1,
         "show-capture: cannot write in {work}/ro: Read-only file system",
         true,
         {},
         0},
        {"a second capture into the same output",
         AnotherCaptureWriting,
         {"--fps", "5", "--seconds", "1", "--output", "{work}/same.mp4"},
         false,
         1,
         "show-capture: another capture (process {other}) is writing {work}/same.mp4; wait for it to end or choose "
         "another --output",
         true,
         {},
         0},
        {"what a killed run left, and a running one's file",
         LeftByAKilledRun,
         shortVideo,
         false,
         0,
         "show-capture: wrote {work}/show.mp4 (5 frames, 1.00 s at 5 fps)",
         false,
         {".show.mp4.incomplete-{self}.mp4", ".show.mp4.parts-{self}/part-000.mp4", "show.mp4"},
         0},
        // The installed chinito.jpg is whole: the warning is for the current folder's.
        {"a changed texture in the current folder",
         ChangedTexture,
         {"--fps", "5", "--frames-at", "1", "--png-dir", "{work}"},
         true,
         0,
         "chinito.jpg: warning: ",
         false,
         {"chinito.jpg", "frame_001.000.png"},
         0},
        {"a 1.mp3 that is no sound",
         MusicThatIsNoSound,
         shortVideo,
         true,
         0,
         "show-capture: warning: {work}/1.mp3 is not a sound ffmpeg can decode; the video is recorded without sound",
         false,
         {"1.mp3", "show.mp4"},
         1},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        Row row;
        if (c.setUp != nullptr) c.setUp(row);
        if (!row.skip.empty()) {
            std::printf("[ left out ] %s: %s\n", c.name, row.skip.c_str());
            continue;
        }
        std::vector<std::string> args = {capture_test::CapturePath()};
        for (const std::string& a : c.args) args.push_back(Fill(a, row));
        const Clock::time_point start = Clock::now();
        const ProgramResult r =
            capture_test::RunProgramIn(c.fromWork ? row.work.path() : std::string(SHOW_BIN_DIR), args);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("[ ended    ] %s: %.2f s\n", c.name, took);

        EXPECT_LT(took, kCaseBound) << r.err;
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        const std::string line = Fill(c.line, row);
        const std::vector<std::string> lines = capture_test::Lines(r.err);
        int saying = 0;
        for (const std::string& l : lines) saying += l.rfind(line, 0) == 0;
        EXPECT_EQ(saying, 1) << "one line says it: " << line << "\n" << r.err;
        // A bad option comes first, before the usage; any other failure last.
        if (c.exitCode != 0 && !lines.empty()) {
            EXPECT_EQ((c.exitCode == 2 ? lines.front() : lines.back()).rfind(line, 0), 0u) << r.err;
        }
        if (c.onlyLine) {
            EXPECT_EQ(lines.size(), 1u) << "nothing else is due before drawing:\n" << r.err;
        }
        if (c.streams > 0) {
            EXPECT_EQ(capture_test::ProbeStreams(row.work / "show.mp4").size(), size_t(c.streams));
        }

        if (row.other) {
            // The capture that held the output goes on unharmed, and stops as asked.
            row.other->Signal(SIGINT);
            bool timedOut = false;
            const ProgramResult first = row.other->Wait(30, &timedOut);
            EXPECT_EQ(first.exitCode, 128 + SIGINT) << first.err;
        }
        const std::vector<std::string> orphans = capture_test::OrphansLeft();
        EXPECT_TRUE(orphans.empty()) << "still running 2 s after: " << testing::PrintToString(orphans);
        std::vector<std::string> expected;
        for (const std::string& name : c.left) expected.push_back(Fill(name, row));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesUnder(row.work.path()), expected);
    }
}

}  // namespace
