// RunInChild: whatever the work does (answers, crashes, overflows its stack,
// allocates or spins without end), the caller gets an outcome that says so,
// and DescribeChildFailure turns it into the line the user reads.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "d3dx10/child_run.h"
#include "d3dx10/isolated_compile.h"
#include "tests/support/sanitizer.h"

namespace {

using d3dx10::ChildLimits;
using d3dx10::ChildOutcome;

// Stack frames the optimizer cannot fold into a loop.
int Recurse(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth > (1 << 30)) return 0;  // never: the stack ends long before
    return Recurse(depth + 1) + frame[0];
}

// Allocates and touches 1 MiB blocks until the allocation fails (or, with no
// limit in force, `cap` of them); answers how many it got.
std::string AllocateUntilRefused(size_t cap) {
    std::vector<char*> blocks;
    try {
        while (blocks.size() < cap) {
            char* block = new char[1 << 20];
            for (size_t i = 0; i < (1u << 20); i += 4096) block[i] = 1;
            blocks.push_back(block);
        }
    } catch (const std::bad_alloc&) {}
    return std::to_string(blocks.size());
}

std::string Spin() {
    for (;;) asm volatile("" ::: "memory");
}

ChildLimits With(unsigned wallMs, unsigned cpuSeconds, uint64_t memory = 256ull << 20, uint64_t stack = 16ull << 20) {
    ChildLimits limits;
    limits.wallMilliseconds = wallMs;
    limits.cpuSeconds = cpuSeconds;
    limits.memoryBytes = memory;
    limits.stackBytes = stack;
    return limits;
}

struct ChildCase {
    const char* name;
    std::function<std::string()> work;
    ChildLimits limits;
    ChildOutcome::Kind kind;
    int signal;           // Crashed
    int exitCode;         // Exited
    const char* message;  // DescribeChildFailure; empty for an answer
};

void PrintTo(const ChildCase& c, std::ostream* os) { *os << c.name; }

class ChildRun : public ::testing::TestWithParam<ChildCase> {};

TEST_P(ChildRun, ReportsHowTheWorkEnded) {
    const ChildCase& c = GetParam();
    const ChildOutcome outcome = d3dx10::RunInChild(c.limits, c.work);
    EXPECT_EQ(outcome.kind, c.kind) << outcome.error;
    if (c.kind == ChildOutcome::Crashed) {
        EXPECT_EQ(outcome.signal, c.signal);
    }
    if (c.kind == ChildOutcome::Exited) {
        EXPECT_EQ(outcome.exitCode, c.exitCode);
    }
    if (c.kind != ChildOutcome::Answered) {
        EXPECT_TRUE(outcome.output.empty());
        EXPECT_EQ(d3dx10::DescribeChildFailure(outcome, c.limits), c.message);
    }
}

const ChildLimits kQuick = With(5000, 5);
const std::string kCaught = "caught in the caller";

INSTANTIATE_TEST_SUITE_P(
    Works, ChildRun,
    ::testing::Values(ChildCase{"Crash",
                                [] {
                                    raise(SIGSEGV);
                                    return std::string();
                                },
                                kQuick, ChildOutcome::Crashed, SIGSEGV, 0, "the HLSL compiler crashed (signal 11)"},
                      ChildCase{"Abort",
                                [] {
                                    std::abort();
                                    return std::string();
                                },
                                kQuick, ChildOutcome::Crashed, SIGABRT, 0, "the HLSL compiler crashed (signal 6)"},
                      ChildCase{"Throws", []() -> std::string { throw std::runtime_error("x"); }, kQuick,
                                ChildOutcome::Exited, 0, 3, "the HLSL compiler failed (exit code 3)"},
                      ChildCase{"ExitsWithoutAnswer",
                                [] {
                                    _exit(7);
                                    return std::string();
                                },
                                kQuick, ChildOutcome::Exited, 0, 7, "the HLSL compiler failed (exit code 7)"},
                      ChildCase{"NeverEnds", Spin, With(200, 10), ChildOutcome::TimedOut, 0, 0,
                                "the HLSL compiler took longer than 200 ms"},
                      ChildCase{"UsesUpProcessorTime", Spin, With(20000, 1), ChildOutcome::OutOfCpu, 0, 0,
                                "the HLSL compiler used more than 1 s of processor time"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChildRunAnswer, ComesBackWholeAndSeesTheCallersData) {
    // Bigger than a pipe's buffer, so the caller must read while the child writes.
    const std::string big(3 << 20, 'x');
    const std::string expected = big + "|end";
    for (int i = 0; i < 3; ++i) {
        const ChildOutcome outcome = d3dx10::RunInChild(kQuick, [&] { return big + "|end"; });
        ASSERT_EQ(outcome.kind, ChildOutcome::Answered);
        EXPECT_TRUE(outcome.output == expected) << outcome.output.size() << " bytes";
    }
    const ChildOutcome empty = d3dx10::RunInChild(kQuick, [] { return std::string(); });
    EXPECT_EQ(empty.kind, ChildOutcome::Answered);
    EXPECT_TRUE(empty.output.empty());
}

// Whether this process has a child, ended or not, without reaping it.
bool HasChild() {
    siginfo_t info{};
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

// Every way a child ends leaves no child behind: one that answered is reaped
// within a second without another run to wake it, the others before the call returns.
TEST(ChildRunAnswer, NoChildIsLeftBehind) {
    ASSERT_FALSE(HasChild()) << "a child from before this test";
    const struct {
        const char* name;
        std::function<std::string()> work;
        ChildLimits limits;
    } cases[] = {
        {"answers", [] { return std::string("done"); }, kQuick},
        {"answers at length", [] { return std::string(1 << 20, 'x'); }, kQuick},
        {"crashes",
         [] {
             raise(SIGSEGV);
             return std::string();
         },
         kQuick},
        {"never ends", Spin, With(200, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d3dx10::RunInChild(c.limits, c.work);
        bool gone = false;
        for (int i = 0; i < 100 && !gone; ++i) {
            gone = !HasChild();
            if (!gone) usleep(10000);
        }
        EXPECT_TRUE(gone) << "a child is still there 1 s after the run";
    }
}

// A sanitizer's or a fuzzer's crash handler in the caller does not run in the child.
TEST(ChildRunSignals, CallersCrashHandlerStaysOut) {
    struct sigaction handler {
    }, previous{};
    handler.sa_handler = [](int) { _exit(42); };
    sigaction(SIGSEGV, &handler, &previous);
    const ChildOutcome outcome = d3dx10::RunInChild(kQuick, [] {
        raise(SIGSEGV);
        return std::string();
    });
    sigaction(SIGSEGV, &previous, nullptr);
    EXPECT_EQ(outcome.kind, ChildOutcome::Crashed) << "exit code " << outcome.exitCode;
    EXPECT_EQ(outcome.signal, SIGSEGV);
}

TEST(ChildRunLimits, StackOverflowKillsOnlyTheChild) {
    const ChildOutcome outcome =
        d3dx10::RunInChild(With(5000, 5, 256ull << 20, 1ull << 20), [] { return std::to_string(Recurse(0)); });
    EXPECT_EQ(outcome.kind, ChildOutcome::Crashed);
    EXPECT_EQ(outcome.signal, SIGSEGV);
}

TEST(ChildRunLimits, AllocationsStopAtTheMemoryLimit) {
    if (kUnderAsan) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    for (uint64_t mib : {32, 96}) {
        const ChildOutcome outcome =
            d3dx10::RunInChild(With(5000, 5, mib << 20), [mib] { return AllocateUntilRefused(4 * mib); });
        ASSERT_EQ(outcome.kind, ChildOutcome::Answered);
        const uint64_t got = std::stoull(outcome.output);
        EXPECT_LE(got, mib) << "MiB allocated";
        EXPECT_GE(got, mib / 2) << "MiB allocated";
    }
}

}  // namespace
