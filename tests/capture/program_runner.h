// Runs a program to its end with its output kept, for driving show-capture,
// ffmpeg and ffprobe from tests. No shell: arguments go as they are.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "files/scratch_folder.h"

namespace capture_test {

struct ProgramResult {
    int exitCode = -1;  // -1 when it could not run or was killed
    int signal = 0;     // the signal that killed it, 0 when it exited
    std::string out;
    std::string err;
};

// `env` entries replace (or add to) the test's own environment.
ProgramResult RunProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {});
// The same, started in `folder` (empty: the test's own).
ProgramResult RunProgramIn(const std::string& folder, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env = {});

// The built show-capture, and a run of it with `args` after its name.
std::string CapturePath();
ProgramResult RunCapture(std::vector<std::string> args, const std::map<std::string, std::string>& env = {});

// A program running beside the test, for signalling it mid-way.
class RunningProgram {
public:
    explicit RunningProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {});
    ~RunningProgram();  // waits for it
    bool Started() const { return pid_ > 0; }
    int Pid() const { return pid_; }
    void Signal(int signalNumber);
    ProgramResult Wait();
    // Waits at most `seconds`; a program still running then is killed, and
    // `*timedOut` says so.
    ProgramResult Wait(double seconds, bool* timedOut);

private:
    int pid_ = -1;
    std::string outPath_, errPath_;
};

// A fresh directory under the temp dir, removed with everything in it.
using ScratchDir = platform::ScratchFolder;

std::string ReadFile(const std::string& path);

}  // namespace capture_test
