// The clock behind QueryPerformanceCounter. By default it is the monotonic
// clock in nanoseconds; tests and the capture tool switch to a stepped clock
// that only moves when told to, and by a fixed step at every Present.
//
// Frames can also be stepped through without drawing them: the show's own
// code runs for each (cameras, particles, timeline), the device drops its
// draws, clears and pictures, and the clock moves as it would. That is how a
// capture starts at a later show time and the live show at --start.
#pragma once

#include <cstdint>

namespace platform {

// Monotonic clock, frequency 1e9 (the default).
void UseMonotonicClock();

// Stepped clock: `frequency` counts per second, starting at `start`, advanced by
// `ticksPerPresent` at every NotifyPresent(). With frequency = fps and one tick
// per present, frame n sees exactly n / fps seconds. Counts presents from 0.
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

// Presents made since the clock was last chosen: the number of the frame being made.
int64_t PresentsMade();

// Frames numbered below `frame` (PresentsMade) are stepped through without
// drawing; 0 draws every frame. Set again at any time (the capture does at a
// present, for the frames after it).
void StepWithoutDrawingUntil(int64_t frame);

// Whether the frame being made is drawn: false while stepping.
bool SteppingWithoutDrawing();

// The live show from a later moment: `frames` frames are stepped through at
// `fps` as a capture would (frame n at exactly n / fps seconds), then the
// counter follows the monotonic clock from there on, its first reading
// after the last stepped present being exactly where stepping left it, so
// the first drawn frame is the capture's. `onLive`, when set, is called at
// that moment (the music starts there). The counter's frequency is fps * 1e7
// throughout.
void StartLiveAfterSteps(int fps, int64_t frames, void (*onLive)());

}  // namespace platform
