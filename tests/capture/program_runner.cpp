/*
 * Runs child programs for tests and hands back how they ended and what they wrote. Spawn starts a
 * child with its output sent to two files; Reap waits for its end and then reads them.
 * RunProgramIn does both in one call, with the files in a scratch folder, while RunningProgram
 * splits the two so that a test can act in between. A pid of -1 there means nothing to signal or
 * wait for.
 */
#include "program_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

extern char** environ;

namespace capture_test {

namespace {

// A map keeps one entry per name, and `env` is written last, so it wins: A=1 in the test's
// environment and A=2 in `env` give the child A=2 alone.
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& env) {
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // The first '=' ends the name, so "A=b=c" is A with the value b=c.
        size_t eq = entry.find('=');
        if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : env) merged[name] = value;
    std::vector<std::string> strings;
    for (const auto& [name, value] : merged) strings.push_back(name + "=" + value);
    return strings;
}

// Output goes to files, so that a chatty program never blocks on a full pipe.
pid_t Spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
            const std::string& outPath, const std::string& errPath, const std::string& folder = "") {
    std::vector<std::string> envStrings = MergedEnvironment(env);
    // Both lists point into envStrings and argCopy, which must not change or go away before
    // posix_spawnp returns.
    std::vector<char*> envp, argv;
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = args;
    for (std::string& s : argCopy) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added: the output files are opened before the folder
    // changes, so relative paths to them still start from the test's own folder.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    // With PATH replaced in `env`, the program is still looked up on the test's own PATH.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// For a child that was killed exitCode keeps its -1 and signal is set; for one that exited signal
// stays 0.
ProgramResult Reap(pid_t pid, const std::string& outPath, const std::string& errPath) {
    ProgramResult result;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

std::string TempName(const char* what) {
    std::string pattern = testing::TempDir() + "capture_" + what + "_XXXXXX";
    // mkstemp puts the chosen name into the string itself and creates the file, which reserves the
    // name until Spawn reopens it by path.
    int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    return pattern;
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    return RunProgramIn("", args, env);
}

ProgramResult RunProgramIn(const std::string& folder, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env) {
    // Lives until the return, by which time Reap has copied both files into the result.
    ScratchDir scratch;
    const std::string outPath = scratch / "out", errPath = scratch / "err";
    pid_t pid = Spawn(args, env, outPath, errPath, folder);
    if (pid <= 0) {
        ProgramResult failed;
        failed.err = "cannot run " + args[0];
        return failed;
    }
    return Reap(pid, outPath, errPath);
}

std::string CapturePath() { return std::string(SHOW_BIN_DIR) + "/show-capture"; }

ProgramResult RunCapture(std::vector<std::string> args, const std::map<std::string, std::string>& env) {
    args.insert(args.begin(), CapturePath());
    return RunProgram(args, env);
}

RunningProgram::RunningProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env)
    : outPath_(TempName("out")), errPath_(TempName("err")) {
    pid_ = Spawn(args, env, outPath_, errPath_);
}

RunningProgram::~RunningProgram() {
    // Has no time limit: a program that runs until signalled must get its signal before this.
    if (pid_ > 0) Wait();
    std::remove(outPath_.c_str());
    std::remove(errPath_.c_str());
}

void RunningProgram::Signal(int signalNumber) {
    // The guard matters: kill with -1 would signal every process the test may signal.
    if (pid_ > 0) kill(pid_, signalNumber);
}

ProgramResult RunningProgram::Wait() {
    ProgramResult result;
    if (pid_ <= 0) return result;
    result = Reap(pid_, outPath_, errPath_);
    pid_ = -1;
    return result;
}

ProgramResult RunningProgram::Wait(double seconds, bool* timedOut) {
    *timedOut = false;
    if (pid_ <= 0) return ProgramResult();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    siginfo_t info{};
    while (std::chrono::steady_clock::now() < deadline) {
        // With WNOHANG, waitid also returns 0 while the child still runs; a si_pid that stays 0
        // tells that apart from an exit.
        info.si_pid = 0;
        // WNOWAIT: Reap collects the exit.
        if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0) {
            return Wait();
        }
        usleep(5 * 1000);
    }
    *timedOut = true;
    // The child has not been reaped yet, so the pid is still its own even if it ended just after
    // the last poll.
    kill(pid_, SIGKILL);
    return Wait();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace capture_test
