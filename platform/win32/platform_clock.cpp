// The performance counter: the monotonic clock, or a stepped clock that moves
// only when told to, so that tests and captures see exact show times.
#include "win32/platform_clock.h"

#include <chrono>

#include "win32/windows.h"

namespace platform {
namespace {

struct SteppedClock {
    bool active = false;
    int64_t frequency = 1;
    int64_t ticksPerPresent = 0;
    int64_t now = 0;
};

// Inactive (the monotonic clock) unless UseSteppedClock turned it on: the
// capture tool does at start, tests around a case. Moved on by every Present
// (NotifyPresent) and by AdvanceSteppedClock; read by the counter calls.
SteppedClock stepped;

constexpr int64_t kMonotonicFrequency = 1000000000;

// The viewer's pause (Space) holds the monotonic counter: while paused it
// reads the moment the pause began, and afterwards it runs on less the time
// spent paused, so the show sees no gap. Window thread only.
struct CounterHold {
    bool held = false;
    int64_t heldAt = 0;     // monotonic reading when the hold began
    int64_t heldTotal = 0;  // nanoseconds spent held before the current hold
};
CounterHold hold;

int64_t MonotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void UseMonotonicClock() {
    stepped.active = false;
    hold = {};  // only a jump forwards: the held time counts again
}

void UseSteppedClock(int64_t frequency, int64_t ticksPerPresent, int64_t start) {
    // The counter never runs backwards and counts at a positive rate.
    if (frequency <= 0 || ticksPerPresent < 0 || start < 0) return;
    stepped = {true, frequency, ticksPerPresent, start};
}

void AdvanceSteppedClock(int64_t ticks) {
    if (stepped.active && ticks > 0) stepped.now += ticks;
}

bool IsSteppedClock() { return stepped.active; }

void HoldPerformanceCounter(bool held) { HoldPerformanceCounterAt(held, MonotonicNanoseconds()); }

void HoldPerformanceCounterAt(bool held, int64_t monotonicNow) {
    if (held == hold.held) return;
    if (held) {
        hold.heldAt = monotonicNow;
    } else if (monotonicNow > hold.heldAt) {
        hold.heldTotal += monotonicNow - hold.heldAt;
    }
    hold.held = held;
}

bool PerformanceCounterHeld() { return hold.held; }

int64_t MonotonicCount(int64_t monotonicNow) {
    return (hold.held ? hold.heldAt : monotonicNow) - hold.heldTotal;
}

void NotifyPresent() {
    if (stepped.active) stepped.now += stepped.ticksPerPresent;
}

}  // namespace platform

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = platform::stepped.active ? platform::stepped.frequency : platform::kMonotonicFrequency;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    count->QuadPart =
        platform::stepped.active ? platform::stepped.now : platform::MonotonicCount(platform::MonotonicNanoseconds());
    return TRUE;
}
