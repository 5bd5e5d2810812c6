// Runs a piece of work in a forked child with limits, so that a crash, a hang
// or a runaway allocation inside it cannot take the calling process along.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace d3dx10 {

struct ChildLimits {
    uint64_t memoryBytes = 256ull << 20;  // address space the child may add to what it inherits
    uint64_t stackBytes = 16ull << 20;    // RLIMIT_STACK: the caller's main thread's stack
    unsigned cpuSeconds = 10;
    unsigned wallMilliseconds = 10000;
};

struct ChildOutcome {
    enum Kind {
        Answered,    // the work returned; `output` is what it returned
        Crashed,     // killed by `signal`
        Exited,      // ended without a whole answer, with `exitCode` (a sanitizer's report, an escaped exception)
        TimedOut,    // still running after wallMilliseconds, then killed
        OutOfCpu,    // used up cpuSeconds
        NotStarted,  // no child could be made; `error` says why
    } kind = NotStarted;
    int signal = 0;
    int exitCode = 0;
    std::string output;
    std::string error;
};

// Forks, runs `work` in the child under `limits` and hands back what it
// returned. The child shares nothing with the caller afterwards: it ends with
// _exit and never runs the caller's exit handlers. Blocks until the whole
// answer is in or the child has died; a child that answered is reaped as
// soon as it has ended, without waiting for it here.
ChildOutcome RunInChild(const ChildLimits& limits, const std::function<std::string()>& work);

}  // namespace d3dx10
