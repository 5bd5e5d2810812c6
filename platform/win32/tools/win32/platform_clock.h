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

}  // namespace platform
