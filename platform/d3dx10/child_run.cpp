#include "d3dx10/child_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SHOW_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHOW_ASAN 1
#endif
#endif

namespace d3dx10 {
namespace {

constexpr int kWorkThrew = 3;

// The address space mapped now, from /proc/self/statm.
uint64_t MappedBytes() {
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[64] = {};
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0) return 0;
    return std::strtoull(text, nullptr, 10) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

void SetLimit(int resource, rlim_t soft, rlim_t hard) {
    rlimit limit{soft, hard};
    setrlimit(resource, &limit);
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

[[noreturn]] void ChildMain(const ChildLimits& limits, const std::function<std::string()>& work, int out,
                            pid_t parent) {
    // Dies with the caller; a terminal's Ctrl-C or a kill reaches it as it would any program.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(EXIT_FAILURE);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU}) signal(s, SIG_DFL);
    // What the caller set up for fatal signals (a sanitizer, a fuzzer, a crash
    // reporter) must not run here: a crash in the child is an outcome, not the caller's crash.
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    SetLimit(RLIMIT_CORE, 0, 0);
    SetLimit(RLIMIT_CPU, limits.cpuSeconds, limits.cpuSeconds + 1);
    // Bounds the main thread's stack; another thread's stack is bounded by its
    // own size. A thread of the child's own would make each compile ~1 ms
    // slower (a fresh malloc arena).
    SetLimit(RLIMIT_STACK, limits.stackBytes, limits.stackBytes);
#ifndef SHOW_ASAN
    // Relative to what the child inherits: the caller may map a lot (GL
    // drivers, thread stacks). AddressSanitizer reserves its shadow lazily
    // and cannot run under an address-space limit.
    const rlim_t space = MappedBytes() + limits.memoryBytes;
    SetLimit(RLIMIT_AS, space, space);
#endif

    std::string output;
    try {
        output = work();
    } catch (...) {
        _exit(kWorkThrew);
    }
    // Length first: the caller takes a whole answer without waiting for this exit.
    const uint64_t length = output.size();
    const bool written = WriteAll(out, std::string(reinterpret_cast<const char*>(&length), sizeof length)) &&
                         WriteAll(out, output);
    _exit(written ? EXIT_SUCCESS : EXIT_FAILURE);
}

// Children that answered and are still ending; reaped when they have.
std::mutex& EndingMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<pid_t>& Ending() {
    static std::vector<pid_t> pids;
    return pids;
}

void ReapEnded() {
    std::lock_guard<std::mutex> lock(EndingMutex());
    auto& pids = Ending();
    for (size_t i = 0; i < pids.size();) {
        int status;
        const pid_t done = waitpid(pids[i], &status, WNOHANG);
        if (done == 0) {
            ++i;
            continue;
        }
        pids[i] = pids.back();
        pids.pop_back();
    }
}

int64_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

ChildOutcome RunInChild(const ChildLimits& limits, const std::function<std::string()>& work) {
    ReapEnded();
    ChildOutcome outcome;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        outcome.error = std::strerror(errno);
        return outcome;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        outcome.error = std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return outcome;
    }
    if (pid == 0) {
        close(fds[0]);
        ChildMain(limits, work, fds[1], parent);
    }
    close(fds[1]);

    // Reads until the answer is whole, the child closes its end (it died) or the time is up.
    const int64_t deadline = NowMs() + limits.wallMilliseconds;
    bool timedOut = false;
    std::string received;
    char chunk[65536];
    auto whole = [&received] {
        uint64_t length = 0;
        if (received.size() < sizeof length) return false;
        std::memcpy(&length, received.data(), sizeof length);
        return received.size() - sizeof length == length;
    };
    while (!whole()) {
        const int64_t left = deadline - NowMs();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;  // time is checked above
        const ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        received.append(chunk, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (whole()) {
        // Its exit (unmapping all it inherited) costs more than the work: not waited for.
        std::lock_guard<std::mutex> lock(EndingMutex());
        Ending().push_back(pid);
        outcome.kind = ChildOutcome::Answered;
        outcome.output = received.substr(sizeof(uint64_t));
        return outcome;
    }
    if (timedOut) kill(pid, SIGKILL);

    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0) {
        outcome.kind = ChildOutcome::Crashed;  // reaped by someone else: how it ended is unknown
        return outcome;
    }
    if (timedOut) {
        outcome.kind = ChildOutcome::TimedOut;
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
        outcome.kind = outcome.signal == SIGXCPU ? ChildOutcome::OutOfCpu : ChildOutcome::Crashed;
    } else {
        // Ended without a whole answer: a sanitizer's report, an escaped exception, a failed write.
        outcome.kind = ChildOutcome::Exited;
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return outcome;
}

}  // namespace d3dx10
