/*
 * Runs ffmpeg as a child process: frames go in through a pipe on its standard input, while one
 * thread collects its messages and, on request, another collects its standard output. Start either
 * leaves a running ffmpeg behind or cleans up and gives the reason. Write then feeds it, and
 * Finish or FinishFailed closes the input and reaps the child through Reap, which also joins the
 * threads. pid_ and input_ are -1 when there is no child or no open input, which makes repeated
 * calls harmless.
 */
#include "ffmpeg_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace capture {

// Start uses execve, which does not search the PATH, so the search is done here. Returns an empty
// string when nothing fits.
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return "";
    std::string dirs = path;
    size_t start = 0;
    // The test includes the end of the string so that a trailing colon counts as an empty last
    // entry: in "/usr/bin:" the second round starts at 9, the length, and looks in the current
    // directory.
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (dir.empty()) dir = ".";
        std::string candidate = dir + "/" + program;
        struct stat info;
        // A directory can pass the X_OK test as well, hence the check for a regular file.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return "";
}

namespace {

// A line of ffmpeg's that tells something, or empty: its summaries and
// repeat counts do not.
std::string TellingLine(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == ' ' || line[0] == '\t' || line == "Conversion failed!") return "";
    for (char& c : line) {
        // The cast keeps UTF-8 text intact: as signed chars, bytes from 0x80 up would be negative
        // and turn into spaces.
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    constexpr size_t kLongest = 300;
    if (line.size() > kLongest) line = line.substr(0, kLongest) + "...";
    return line;
}

// dup2 onto itself would keep close-on-exec.
void MoveTo(int fd, int target) {
    // Possible when this process was started with a standard descriptor closed, since a new pipe
    // takes the lowest free numbers.
    if (fd == target) {
        fcntl(fd, F_SETFD, 0);
    } else {
        dup2(fd, target);
    }
}

}  // namespace

// The threads must be joined before their members go, as destroying a joinable std::thread ends
// the program. After an earlier Finish this does nothing.
FfmpegProcess::~FfmpegProcess() {
    std::string ignored;
    Finish(&ignored);
}

bool FfmpegProcess::Start(const std::string& program, const std::vector<std::string>& args, std::string* error,
                          std::vector<uint8_t>* output) {
    // A dead ffmpeg must show up as a failed write, not kill this process.
    signal(SIGPIPE, SIG_IGN);
    // The execFailed pipe reports a failed exec. Its write end closes itself on a successful exec,
    // so the parent reads either an errno or the end of the pipe.
    int input[2] = {-1, -1}, messages[2] = {-1, -1}, execFailed[2] = {-1, -1}, results[2] = {-1, -1};
    const auto closeAll = [&] {
        for (int fd :
             {input[0], input[1], messages[0], messages[1], execFailed[0], execFailed[1], results[0], results[1]}) {
            if (fd >= 0) close(fd);
        }
    };
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(messages, O_CLOEXEC) != 0 || pipe2(execFailed, O_CLOEXEC) != 0 ||
        (output != nullptr && pipe2(results, O_CLOEXEC) != 0)) {
        *error = std::string("cannot make a pipe to ffmpeg: ") + std::strerror(errno);
        closeAll();  // a failed pipe2 leaves its pair at -1
        return false;
    }
    // A frame is 1.9 MB: a larger pipe means fewer round trips between the two processes.
    fcntl(input[1], F_SETPIPE_SZ, 1 << 20);

    // Built before the fork, because allocating memory is not allowed between fork and exec in a
    // process with threads. The pointers refer to the strings in args.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec. ffmpeg dies with the
        // thread that started it (the show's, which lives as long as the
        // process), so that even a killed capture leaves no encoder behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers only a parent that dies after prctl; this catches one that died
        // between the fork and that call.
        if (getppid() != parent) _exit(127);
        // A terminal's Ctrl-C reaches this process only: the capture decides how ffmpeg ends.
        setpgid(0, 0);
        MoveTo(input[0], STDIN_FILENO);
        MoveTo(messages[1], STDERR_FILENO);
        if (results[1] >= 0) MoveTo(results[1], STDOUT_FILENO);
        // Ignored signals and the signal mask survive an exec, so ffmpeg would otherwise start
        // with this process's settings.
        signal(SIGPIPE, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(program.c_str(), argv.data(), environ);
        const int why = errno;
        (void)!write(execFailed[1], &why, sizeof why);
        _exit(127);
    }
    // Saved at once, since the close calls below may change errno.
    const int forkError = errno;
    // The parent must drop its copies of the child's ends, or the reads below and in the reader
    // threads would never see the end of their pipes. Setting them to -1 keeps closeAll from
    // closing them twice.
    for (int* end : {&input[0], &messages[1], &execFailed[1], &results[1]}) {
        if (*end >= 0) close(*end);
        *end = -1;
    }
    if (pid < 0) {
        closeAll();
        *error = "cannot run " + program + ": " + std::strerror(forkError);
        return false;
    }
    int why = 0;
    ssize_t got;
    do {
        got = read(execFailed[0], &why, sizeof why);
    } while (got < 0 && errno == EINTR);
    close(execFailed[0]);
    execFailed[0] = -1;
    // A whole int arrived, so the exec failed. The child is still reaped here, because pid_ is not
    // set yet and Reap would not know of it.
    if (got == static_cast<ssize_t>(sizeof why)) {
        closeAll();
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
        *error = "cannot run " + program + ": " + std::strerror(why);
        return false;
    }
    pid_ = pid;
    input_ = input[1];
    {
        std::lock_guard<std::mutex> lock(messageMutex_);
        lastMessage_.clear();
    }
    messageReader_ = std::thread(&FfmpegProcess::ReadMessages, this, messages[0]);
    if (output != nullptr) {
        // From here until Reap has joined the thread, the vector belongs to ReadOutput and the
        // caller must not touch it.
        output->clear();
        outputReader_ = std::thread(&FfmpegProcess::ReadOutput, this, results[0], output);
    }
    return true;
}

// Drains the pipe while frames are still being written; if nobody read it, ffmpeg would block once
// it was full. Owns fd and closes it.
void FfmpegProcess::ReadOutput(int fd, std::vector<uint8_t>* output) {
    uint8_t chunk[65536];
    while (true) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output->insert(output->end(), chunk, chunk + n);
    }
    close(fd);
}

void FfmpegProcess::ReadMessages(int fd) {
    std::string line;
    char chunk[4096];
    while (true) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (chunk[i] != '\n') {
                // A longer line is cut at 4096 characters but still read to its end, so the pipe
                // keeps moving.
                if (line.size() < 4096) line += chunk[i];
                continue;
            }
            if (std::string telling = TellingLine(line); !telling.empty()) {
                std::lock_guard<std::mutex> lock(messageMutex_);
                lastMessage_ = telling;
            }
            line.clear();
        }
    }
    // The last line may come without a newline when ffmpeg ends.
    if (std::string telling = TellingLine(line); !telling.empty()) {
        std::lock_guard<std::mutex> lock(messageMutex_);
        lastMessage_ = telling;
    }
    close(fd);
}

// A pipe may take only part of a frame, so the loop goes on from where the last write stopped. It
// blocks while ffmpeg is behind, and part of the data may have been sent when it returns false.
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

// Leaves pid_ set and the child unreaped, so that the number cannot pass to another process before
// Finish collects it.
void FfmpegProcess::Kill(bool wait) {
    const pid_t pid = pid_.load();
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    if (wait) {
        siginfo_t info;
        // WNOWAIT leaves the exit for Finish to collect.
        while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {}
    }
}

// Closing the input tells ffmpeg that the frames are over. The wait has no limit, as it may still
// have much to encode and write.
bool FfmpegProcess::Finish(std::string* error) {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
    return Reap(-1, error);
}

bool FfmpegProcess::FinishFailed(std::string* error) {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
    // It closed its input: it is ending, or stuck where no frame will help.
    constexpr int kEndingMs = 1000;
    // Even an exit status of 0 is a failure here, because frames were refused; Reap sets no error
    // in that case, so one is given.
    if (Reap(kEndingMs, error)) *error = "ffmpeg stopped reading frames";
    return false;
}

// A negative waitMs waits without limit. Otherwise the child is polled every 5 ms until the
// deadline, then killed and collected by the blocking wait below.
bool FfmpegProcess::Reap(int waitMs, std::string* error) {
    const pid_t pid = pid_.load();
    if (pid <= 0) return true;
    int status = 0;
    pid_t done = 0;
    if (waitMs >= 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
            usleep(5000);
        }
        if (done == 0) kill(pid, SIGKILL);
    }
    if (done <= 0) {
        do {
            done = waitpid(pid, &status, 0);
        } while (done < 0 && errno == EINTR);
    }
    const int waitError = errno;
    // Cleared so that a later Kill cannot hit an unrelated process that got the same number, and a
    // second Reap returns at once.
    pid_ = -1;
    // Its stderr and stdout end with it.
    if (messageReader_.joinable()) messageReader_.join();
    if (outputReader_.joinable()) outputReader_.join();
    if (done < 0) {
        *error = std::string("lost track of ffmpeg: ") + std::strerror(waitError);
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
    // Read after the join, so the final message is in. The result looks like "ffmpeg failed (exit
    // status 1): " followed by that line.
    std::lock_guard<std::mutex> lock(messageMutex_);
    if (!lastMessage_.empty()) *error += ": " + lastMessage_;
    return false;
}

}  // namespace capture
