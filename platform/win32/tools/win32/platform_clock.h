// The clock behind QueryPerformanceCounter. By default it is the monotonic
// clock in nanoseconds; tests and the capture tool switch to a stepped clock
// that only moves when told to, and by a fixed step at every Present.
#pragma once

#include <cstdint>

namespace platform {

// Monotonic clock, frequency 1e9 (the default).
void UseMonotonicClock();

// Stepped clock: `frequency` counts per second, starting at `start`, advanced by
// `ticksPerPresent` at every NotifyPresent(). With frequency = fps and one tick
// per present, frame n sees exactly n / fps seconds.
void UseSteppedClock(int64_t frequency, int64_t ticksPerPresent, int64_t start = 0);

// Moves the stepped clock by `ticks` (no effect on the monotonic clock).
void AdvanceSteppedClock(int64_t ticks);

bool IsSteppedClock();

// Called by the swap chain after each presented frame.
void NotifyPresent();

// The viewer's pause: while held the monotonic counter stands still, and
// once let go it goes on from where it stood, the held time left out. The
// stepped clock, which only moves when told, is not affected.
void HoldPerformanceCounter(bool held);
bool PerformanceCounterHeld();
// The same on a given monotonic reading (nanoseconds), for tests.
void HoldPerformanceCounterAt(bool held, int64_t monotonicNow);
// What the monotonic counter reads at that monotonic time, holds left out.
int64_t MonotonicCount(int64_t monotonicNow);

}  // namespace platform
