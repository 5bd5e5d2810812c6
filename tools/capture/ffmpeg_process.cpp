#include "ffmpeg_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace capture {

std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return "";
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (dir.empty()) dir = ".";
        std::string candidate = dir + "/" + program;
        struct stat info;
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return "";
}

FfmpegProcess::~FfmpegProcess() {
    std::string ignored;
    Finish(&ignored);
}

bool FfmpegProcess::Start(const std::string& program, const std::vector<std::string>& args,
                          std::string* error) {
    // A dead ffmpeg must show up as a failed write, not kill this process.
    signal(SIGPIPE, SIG_IGN);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = std::string("cannot make a pipe to ffmpeg: ") + std::strerror(errno);
        return false;
    }
    // A frame is 1.9 MB: a larger pipe means fewer round trips between the two processes.
    fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);

    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        *error = "cannot run " + program + ": " + std::strerror(rc);
        return false;
    }
    pid_ = pid;
    input_ = fds[1];
    return true;
}

bool FfmpegProcess::Write(const void* data, size_t size) {
    if (input_ < 0) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(input_, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;  // EPIPE: ffmpeg is gone
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void FfmpegProcess::Kill(bool wait) {
    const pid_t pid = pid_.load();
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    if (wait) {
        siginfo_t info;
        // WNOWAIT leaves the exit for Finish to collect.
        while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
        }
    }
}

bool FfmpegProcess::Finish(std::string* error) {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
    if (pid_ <= 0) return true;
    int status = 0;
    pid_t done;
    do {
        done = waitpid(pid_.load(), &status, 0);
    } while (done < 0 && errno == EINTR);
    pid_ = -1;
    if (done < 0) {
        *error = std::string("lost track of ffmpeg: ") + std::strerror(errno);
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (WIFEXITED(status)) {
        *error = "ffmpeg failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    } else if (WIFSIGNALED(status)) {
        *error = "ffmpeg was stopped by signal " + std::to_string(WTERMSIG(status));
    } else {
        *error = "ffmpeg failed";
    }
    return false;
}

}  // namespace capture
