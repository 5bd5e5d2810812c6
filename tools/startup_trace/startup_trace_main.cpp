// show-startup-trace: starts the show N times (default 5) and prints, for each
// start-up stage, the median, lowest and highest time, and the time from exec
// to the first presented frame. Each run is this program again, as a child,
// which runs the show's WinMain until its first frame is presented and read
// back, then reports and exits. Run it where the show runs: from build/bin,
// with a display (Xvfb serves).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "d3d10/tools.h"
#include "stage_clock.h"
#include "win32/windows.h"

extern char** environ;

namespace {

using startup::RunTimes;
using startup::Stage;
using startup::StageClock;

constexpr const char* kChildFlag = "--child-report-fd";

char instanceMarker;
int64_t mainNs = 0;
int reportFd = -1;

void OnFirstPresent(ID3D10Device* device, void*) {
    // Reading the frame back waits until it is really drawn.
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    d3d10gl::ReadBackBuffer(device, &width, &height, &pixels);
    const std::string line = StageClock::Run().Report(mainNs, startup::NowNs());
    if (write(reportFd, line.data(), line.size()) < 0) _exit(1);
    // Nothing after the first frame is start-up: skip the show and its shut-down.
    _exit(0);
}

int RunChild(int fd) {
    reportFd = fd;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || chdir(dir.c_str()) != 0) return 1;
    d3d10gl::SetPresentObserver(&OnFirstPresent, nullptr);
    char commandLine[] = "";
    WinMain(reinterpret_cast<HINSTANCE>(&instanceMarker), nullptr, commandLine, SW_SHOWDEFAULT);
    return 1;  // the show stopped before its first frame
}

// One run: spawn time, and the child's report.
bool RunOnce(const std::string& self, RunTimes* times, int64_t* spawnNs, std::string* error) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    std::vector<std::string> args = {self, kChildFlag, "3"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    *spawnNs = startup::NowNs();
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        *error = std::string("cannot start ") + self + ": " + std::strerror(rc);
        return false;
    }
    std::string line;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) line.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!startup::ParseReport(line, times)) {
        *error = "the show presented no frame (its messages are above)";
        return false;
    }
    return true;
}

struct Spread {
    double median, low, high;
};

Spread Of(std::vector<int64_t> ns) {
    std::sort(ns.begin(), ns.end());
    const size_t n = ns.size();
    const double median = n % 2 ? ns[n / 2] : (ns[n / 2 - 1] + ns[n / 2]) / 2.0;
    return {median / 1e6, ns.front() / 1e6, ns.back() / 1e6};
}

void PrintRow(const char* name, const std::vector<int64_t>& ns) {
    const Spread s = Of(ns);
    std::printf("  %-28s %8.1f %8.1f %8.1f\n", name, s.median, s.low, s.high);
}

int Usage() {
    std::fprintf(stderr, "usage: show-startup-trace [--runs N]   (N from 1 to 100, default 5)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    mainNs = startup::NowNs();
    if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0) return RunChild(std::atoi(argv[2]));

    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (runs < 1 || runs > 100) return Usage();

    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const size_t stages = static_cast<size_t>(Stage::Count);
    std::vector<std::vector<int64_t>> byStage(stages);
    std::vector<int64_t> toMain, total, unaccounted;
    for (int run = 0; run < runs; ++run) {
        RunTimes times;
        int64_t spawnNs = 0;
        std::string error;
        if (!RunOnce(self, &times, &spawnNs, &error)) {
            std::fprintf(stderr, "show-startup-trace: run %d: %s\n", run + 1, error.c_str());
            return 1;
        }
        int64_t traced = 0;
        for (size_t s = 0; s < stages; ++s) {
            int64_t spent = times.stageNs[s];
            if (static_cast<Stage>(s) == Stage::FirstFrame) spent = 0;  // set below
            byStage[s].push_back(spent);
            traced += spent;
        }
        toMain.push_back(times.mainNs - spawnNs);
        total.push_back(times.presentNs - spawnNs);
        // What follows the last stage up to the first present is the first frame.
        const int64_t firstFrame = times.presentNs - spawnNs - (times.mainNs - spawnNs) - traced;
        byStage[static_cast<size_t>(Stage::FirstFrame)].back() = firstFrame;
    }
    std::printf("show start-up, %d run%s, milliseconds   median      min      max\n", runs, runs > 1 ? "s" : "");
    PrintRow("exec to main", toMain);
    for (size_t s = 0; s < stages; ++s) PrintRow(startup::StageName(static_cast<Stage>(s)), byStage[s]);
    PrintRow("exec to first frame", total);
    return 0;
}
