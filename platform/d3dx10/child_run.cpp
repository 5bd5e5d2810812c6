// Why the effect compile runs in a forked child, and why that is safe here.
//
// glslang is not hardened against hostile input: a crash, a hang or a runaway
// allocation inside it must end as an error message, never take the show
// down. Only a process boundary contains all three, with rlimits and a kill.
// A fork, not a separate program: nothing more to find and install beside
// the show, and the child inherits glslang's tables, built once in the caller
// (isolated_compile.cpp), instead of building them for every compile.
//
// A fork copies the calling thread alone, with all memory as it was, so a
// lock that another thread held at that moment stays held in the child for
// ever. The child therefore touches only what no other thread of the caller
// uses: our fx code, glslang and SPIRV-Cross on the text it was given, its
// pipe and _exit. No GL call, no SDL call, no lock of Mesa's or SDL's; it
// ends with _exit, so none of their exit handlers or static destructors run.
// glslang's own global lock is taken only by a compile, and the show's
// compiles run one at a time, under the effect cache's lock, on the thread
// that forks; glibc's malloc locks itself around fork, so the child may
// allocate.
//
// That is what makes it safe while llvmpipe's threads run in the caller (its
// rasterizer and JIT workers, SDL's audio thread): they exist only in the
// caller, the locks they may hold are ones the child never takes, and the
// memory they were writing is a copy that the child never reads.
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
#include <system_error>
#include <thread>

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
    const bool written =
        WriteAll(out, std::string(reinterpret_cast<const char*>(&length), sizeof length)) && WriteAll(out, output);
    _exit(written ? EXIT_SUCCESS : EXIT_FAILURE);
}

void WaitFor(pid_t pid) {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

// A child that answered still unmaps all it inherited, which costs more than
// the work: a thread of its own waits for that, so that the caller goes on at
// once and the child is reaped the moment it has gone, never left a zombie.
void ReapWhenEnded(pid_t pid) {
    try {
        std::thread(WaitFor, pid).detach();
    } catch (const std::system_error&) {
        WaitFor(pid);  // no thread to be had: wait here
    }
}

int64_t NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

ChildOutcome RunInChild(const ChildLimits& limits, const std::function<std::string()>& work) {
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
        ReapWhenEnded(pid);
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
