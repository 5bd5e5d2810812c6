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

// A stepped start that then runs live: the counter is `from` plus the
// monotonic time since the first reading after the switch, in the stepped
// clock's counts.
struct LiveAfterSteps {
    bool pending = false;  // still stepping; goes live once `frames` presents are made
    bool live = false;
    int64_t frames = 0;
    int64_t from = 0;
    int64_t monotonicBase = -1;  // taken at the first reading once live
    void (*onLive)() = nullptr;
};

// Inactive (the monotonic clock) unless UseSteppedClock turned it on: the
// capture tool does at start, tests around a case. Moved on by every Present
// (NotifyPresent) and by AdvanceSteppedClock; read by the counter calls.
SteppedClock stepped;
LiveAfterSteps liveAfter;
int64_t presentsMade = 0;
int64_t stepUntil = 0;  // frames below it are not drawn

constexpr int64_t kMonotonicFrequency = 1000000000;
// Counts per frame of a live start: fps * this is the counter's frequency, so
// that a frame is a whole number of counts and the monotonic clock goes on in
// counts finer than a microsecond.
constexpr int64_t kLiveTicksPerFrame = 10000000;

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
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t LiveCounter() {
    // The viewer's pause holds a live start's counter too.
    const int64_t nanoseconds = MonotonicCount(MonotonicNanoseconds());
    if (liveAfter.monotonicBase < 0) liveAfter.monotonicBase = nanoseconds;
    // Whole seconds and the rest apart, so that no product overflows.
    const int64_t elapsed = nanoseconds - liveAfter.monotonicBase;
    const int64_t seconds = elapsed / kMonotonicFrequency, rest = elapsed % kMonotonicFrequency;
    return liveAfter.from + seconds * stepped.frequency + rest * stepped.frequency / kMonotonicFrequency;
}

void Reset() {
    liveAfter = {};
    presentsMade = 0;
    stepUntil = 0;
}

}  // namespace

void UseMonotonicClock() {
    stepped.active = false;
    hold = {};  // only a jump forwards: the held time counts again
    Reset();
}

void UseSteppedClock(int64_t frequency, int64_t ticksPerPresent, int64_t start) {
    // The counter never runs backwards and counts at a positive rate.
    if (frequency <= 0 || ticksPerPresent < 0 || start < 0) return;
    stepped = {true, frequency, ticksPerPresent, start};
    Reset();
}

void AdvanceSteppedClock(int64_t ticks) {
    if (stepped.active && !liveAfter.live && ticks > 0) stepped.now += ticks;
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

int64_t MonotonicCount(int64_t monotonicNow) { return (hold.held ? hold.heldAt : monotonicNow) - hold.heldTotal; }

void NotifyPresent() {
    ++presentsMade;
    if (!stepped.active || liveAfter.live) return;
    stepped.now += stepped.ticksPerPresent;
    if (liveAfter.pending && presentsMade >= liveAfter.frames) {
        liveAfter.pending = false;
        liveAfter.live = true;
        liveAfter.from = stepped.now;
        if (liveAfter.onLive != nullptr) liveAfter.onLive();
    }
}

int64_t PresentsMade() { return presentsMade; }

void StepWithoutDrawingUntil(int64_t frame) { stepUntil = frame; }

bool SteppingWithoutDrawing() { return presentsMade < stepUntil; }

void StartLiveAfterSteps(int fps, int64_t frames, void (*onLive)()) {
    if (fps <= 0 || frames < 0) return;
    UseSteppedClock(fps * kLiveTicksPerFrame, kLiveTicksPerFrame);
    liveAfter.pending = true;
    liveAfter.frames = frames;
    liveAfter.onLive = onLive;
    stepUntil = frames;
    if (frames == 0) {
        liveAfter.pending = false;
        liveAfter.live = true;
        if (onLive != nullptr) onLive();
    }
}

}  // namespace platform

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = platform::stepped.active ? platform::stepped.frequency : platform::kMonotonicFrequency;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    if (!platform::stepped.active) {
        count->QuadPart = platform::MonotonicCount(platform::MonotonicNanoseconds());
    } else {
        count->QuadPart = platform::liveAfter.live ? platform::LiveCounter() : platform::stepped.now;
    }
    return TRUE;
}
