// show-capture meeting faults mid-run, each in a fresh process: its encoder
// dies or ends, the disk fills, signals come close together, it is killed
// itself. Each must stop within seconds, say why in one line, and leave no
// half file and no process.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "process_watch.h"
#include "program_runner.h"

namespace {

using capture_test::ChildNamed;
using capture_test::Ended;
using capture_test::Lines;
using capture_test::LiveOrphans;
using capture_test::Processes;
using capture_test::ProcessInfo;
using capture_test::ProgramResult;
using capture_test::RunningProgram;
using capture_test::ScratchDir;
using capture_test::SmallDisk;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Stopping takes the frames in flight; 5 s leaves room for a loaded machine.
constexpr double kStopBound = 5;
// A capture that misses its fault runs on to its end, well past the bound:
// 1800 frames, 30 s or more with the show drawn on one thread.
// One process: the faults are those of its own ffmpeg (parts have their own test).
const std::vector<std::string> kLongRun = {"--fps", "30", "--seconds", "60", "--jobs", "1"};
// Drawn on one thread, the show is the slow side: ffmpeg keeps up and waits for
// frames, so its failure comes while the show draws, not while a frame is
// being handed over (which would see it at once).
const std::map<std::string, std::string> kShowOnOneThread = {{"LP_NUM_THREADS", "1"}};

enum class Target { Ffmpeg, Capture };

struct Shot {
    Target target;
    int signal;
};

struct FaultCase {
    const char* name;
    bool diskFull;            // the output on a 256 KiB file system
    std::vector<Shot> shots;  // sent in turn once frames flow, `gapMs` apart
    int gapMs;
    std::vector<int> exitCodes;  // any one of them; none: killed by the last shot
    const char* lastLine;        // what stderr's last line starts with; null: none is due
    const char* cause;           // the part of that line that names the cause
};

// Less room left than one more write of ffmpeg's needs.
bool Full(const std::string& dir) {
    struct statvfs info {};
    return statvfs(dir.c_str(), &info) == 0 && info.f_bavail * info.f_frsize < 32 * 1024;
}

class CaptureFaultTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0) << std::strerror(errno); }
};

TEST_F(CaptureFaultTest, EachFaultStopsSoonWithItsCauseAndLeavesNothing) {
    constexpr Target F = Target::Ffmpeg, C = Target::Capture;
    const FaultCase cases[] = {
        {"ffmpeg killed", false, {{F, SIGKILL}}, 0, {1}, "show-capture: ffmpeg was stopped by signal 9", "signal 9"},
        // ffmpeg finishes its file and exits: that file is not the whole show.
        {"ffmpeg ends early on SIGTERM",
         false,
         {{F, SIGTERM}},
         0,
         {1},
         "show-capture: ffmpeg failed (exit status ",
         "exit status"},
        {"disk full", true, {}, 0, {1}, "show-capture: ffmpeg failed (exit status 1): ", "No space left on device"},
        {"two SIGINTs 10 ms apart",
         false,
         {{C, SIGINT}, {C, SIGINT}},
         10,
         {128 + SIGINT},
         "show-capture: interrupted",
         "interrupted"},
        // The code tells the first that came, whichever that was.
        {"SIGTERM and SIGINT at once",
         false,
         {{C, SIGTERM}, {C, SIGINT}},
         0,
         {128 + SIGTERM, 128 + SIGINT},
         "show-capture: interrupted",
         "interrupted"},
        {"two SIGHUPs 100 ms apart",
         false,
         {{C, SIGHUP}, {C, SIGHUP}},
         100,
         {128 + SIGHUP},
         "show-capture: interrupted",
         "interrupted"},
        {"SIGINT while ffmpeg is stuck",
         false,
         {{F, SIGSTOP}, {C, SIGINT}},
         300,
         {128 + SIGINT},
         "show-capture: interrupted",
         "interrupted"},
        {"SIGINT while ffmpeg is stuck, then another",
         false,
         {{F, SIGSTOP}, {C, SIGINT}, {C, SIGINT}},
         300,
         {128 + SIGINT},
         "show-capture: interrupted",
         "interrupted"},
        {"the capture killed", false, {{C, SIGKILL}}, 0, {}, nullptr, nullptr},
        // An ffmpeg that is busy or stuck would not see its input end.
        {"the capture killed while ffmpeg is stuck", false, {{F, SIGSTOP}, {C, SIGKILL}}, 0, {}, nullptr, nullptr},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir work;
        SmallDisk disk;
        if (c.diskFull) {
            std::string why;
            if (!disk.Mount(work.path(), &why)) {
                std::printf("[ left out ] %s: %s\n", c.name, why.c_str());
                continue;
            }
        }
        const std::string output = work / "show.mp4";
        std::vector<std::string> args = {capture_test::CapturePath()};
        args.insert(args.end(), kLongRun.begin(), kLongRun.end());
        args.insert(args.end(), {"--output", output});
        RunningProgram capture(args, kShowOnOneThread);
        ASSERT_TRUE(capture.Started());
        const std::string incomplete = ".show.mp4.incomplete-" + std::to_string(capture.Pid()) + ".mp4";

        // The fault comes once frames flow: ffmpeg runs and has made its file.
        // The ffmpeg that tries the soundtrack comes first, and is gone before
        // the encoder starts.
        pid_t ffmpeg = 0;
        const bool waitForFile = !c.diskFull;
        const Clock::time_point startLimit = Clock::now() + std::chrono::seconds(120);
        while (Clock::now() < startLimit && !Ended(capture.Pid()) &&
               (ffmpeg == 0 || (waitForFile && !fs::exists(work / incomplete)))) {
            ffmpeg = capture_test::ChildNamed(capture.Pid(), "ffmpeg");
            usleep(5 * 1000);
        }
        if (waitForFile) ffmpeg = capture_test::ChildNamed(capture.Pid(), "ffmpeg");
        ASSERT_NE(ffmpeg, 0) << "ffmpeg never started";
        ASSERT_TRUE(!waitForFile || fs::exists(work / incomplete)) << "ffmpeg never wrote " << incomplete;

        // The full disk is the fault: ENOSPC comes on the write that finds it full.
        while (c.diskFull && Clock::now() < startLimit && !Ended(capture.Pid()) && !Full(work.path())) {
            usleep(5 * 1000);
        }
        const Clock::time_point fault = Clock::now();
        for (size_t i = 0; i < c.shots.size(); ++i) {
            if (i > 0) usleep(c.gapMs * 1000);
            if (c.shots[i].target == Target::Ffmpeg) {
                kill(ffmpeg, c.shots[i].signal);
            } else {
                capture.Signal(c.shots[i].signal);
            }
        }
        bool timedOut = false;
        ProgramResult r = capture.Wait(30, &timedOut);
        const double took = std::chrono::duration<double>(Clock::now() - fault).count();
        if (timedOut) {
            ADD_FAILURE() << "still running 30 s after the fault:\n" << r.err;
            continue;
        }

        EXPECT_LT(took, kStopBound) << r.err;
        std::printf("[ stopped  ] %s: %.2f s after the fault\n", c.name, took);
        if (!c.exitCodes.empty()) {
            EXPECT_THAT(c.exitCodes, testing::Contains(r.exitCode)) << r.err;
        } else {
            EXPECT_EQ(r.signal, c.shots.back().signal) << r.err;
        }
        if (c.lastLine != nullptr) {
            const std::vector<std::string> lines = Lines(r.err);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back().rfind(c.lastLine, 0), 0u) << r.err;
            int naming = 0;
            for (const std::string& line : lines) naming += line.find(c.cause) != std::string::npos;
            EXPECT_EQ(naming, 1) << "the cause goes in one line:\n" << r.err;
        }

        // Orphans are this process's children now; a dead one is reaped at once.
        const std::vector<std::string> left = capture_test::OrphansLeft();
        EXPECT_TRUE(left.empty()) << "still running 2 s after the capture ended: " << testing::PrintToString(left);

        EXPECT_FALSE(fs::exists(output)) << "a failed capture must leave no file under the output's name";
        for (const auto& entry : fs::directory_iterator(work.path())) {
            const std::string name = entry.path().filename().string();
            // Only a killed run leaves its file, under a name that says what it
            // is, and its lock file, whose lock went with it; the next run into
            // the output removes both (capture_output_test.cpp).
            const bool allowed = c.exitCodes.empty() && (name == incomplete || name == ".show.mp4.lock");
            EXPECT_TRUE(allowed) << "left behind: " << name;
        }
    }
}

// A recording in parts stops as one process does: an interrupt reaches every
// part, a part that dies stops the others, the cause is one line, and nothing
// is left, neither file nor process.
TEST_F(CaptureFaultTest, PartsStopTogetherAndLeaveNothing) {
    const struct {
        const char* name;
        bool killPart;  // else SIGINT to the capture
        int exitCode;
        const char* lastLine;
        const char* cause;
    } cases[] = {
        {"SIGINT", false, 128 + SIGINT, "show-capture: interrupted", "interrupted"},
        {"a part killed", true, 1, "show-capture: part ", "failed: stopped by signal 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir work;
        RunningProgram capture({capture_test::CapturePath(), "--fps", "30", "--seconds", "60", "--jobs", "2",
                                "--output", work / "show.mp4"},
                               kShowOnOneThread);
        ASSERT_TRUE(capture.Started());
        // Once both parts draw: each has its ffmpeg.
        pid_t part = 0;
        const Clock::time_point startLimit = Clock::now() + std::chrono::seconds(120);
        while (Clock::now() < startLimit && !Ended(capture.Pid())) {
            int encoding = 0;
            for (const ProcessInfo& p : Processes()) {
                if (p.parent == capture.Pid() && p.name == "show-capture" && ChildNamed(p.pid, "ffmpeg") != 0) {
                    ++encoding;
                    part = p.pid;
                }
            }
            if (encoding == 2) break;
            usleep(10 * 1000);
        }
        ASSERT_NE(part, 0) << "no part started its ffmpeg";
        const Clock::time_point fault = Clock::now();
        if (c.killPart) {
            kill(part, SIGKILL);
        } else {
            capture.Signal(SIGINT);
        }
        bool timedOut = false;
        ProgramResult r = capture.Wait(30, &timedOut);
        ASSERT_FALSE(timedOut) << r.err;
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - fault).count(), kStopBound) << r.err;
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        const std::vector<std::string> lines = Lines(r.err);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind(c.lastLine, 0), 0u) << r.err;
        EXPECT_NE(lines.back().find(c.cause), std::string::npos) << r.err;
        std::vector<std::string> left = LiveOrphans();
        for (int i = 0; i < 200 && !left.empty(); ++i) {
            usleep(10 * 1000);
            left = LiveOrphans();
        }
        EXPECT_TRUE(left.empty()) << "still running 2 s after the capture ended: " << testing::PrintToString(left);
        for (const ProcessInfo& p : Processes()) {
            if (p.parent == getpid()) kill(p.pid, SIGKILL);
        }
        for (const auto& entry : fs::directory_iterator(work.path())) {
            ADD_FAILURE() << "left behind: " << entry.path().filename().string();
        }
    }
}

}  // namespace
