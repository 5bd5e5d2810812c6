// A cap on presents, paced by the monotonic clock. Off unless the program's
// options turn it on; the capture tool's stepped clock never meets it.
#pragma once

#include <cstdint>

namespace platform {

// The schedule alone, on times in nanoseconds, so that it can be tested
// without sleeping. A present may go one period after the previous one was
// due, or at once when it comes later than that: never two within one period
// (less a sleep's usual lateness, see Went), and a slow frame is never
// followed by a burst of fast ones.
class PresentPacer {
public:
    // A sleep that ends this much after its time is the clock's usual
    // lateness: forgiven, so that the pace over many frames stays exact.
    static constexpr int64_t kWakeSlack = 1000000;

    // `slack`: how late a present may go and still count as on time; the
    // browser's animation frames come at the display's rate, later than a sleep.
    explicit PresentPacer(double fps, int64_t slack = kWakeSlack);

    // When the present asked for at `now` may go; never before `now`.
    int64_t Due(int64_t now) const;
    // The present due at `due` went at `at`. Up to the slack late, the next
    // one is due one period after `due`; later, one period after `at`.
    void Went(int64_t due, int64_t at);

    // For presents that can go only at a display's frames (the browser's
    // animation frames): whether the frame at `now` takes the present, which
    // it then records. A frame up to `early` before the slot counts as in it.
    bool TakeFrame(int64_t now, int64_t early);
    void SetSlack(int64_t slack) { slack_ = slack; }

    int64_t Period() const { return period_; }

private:
    int64_t period_;
    int64_t slack_;
    int64_t last_ = 0;
    bool started_ = false;
};

// What a wait for a slot runs on: the monotonic clock, sleeps and the window
// thread's events in the show, a fake clock in tests.
struct PacerClock {
    int64_t (*now)(void* user) = nullptr;
    void (*sleepUntil)(void* user, int64_t until) = nullptr;
    void (*poll)(void* user) = nullptr;  // pumps the window's events
    void* user = nullptr;
};

// A wait sleeps at most this long before it pumps the window's events again,
// so that a slow rate never leaves the window unanswered.
constexpr int64_t kPacerSlice = 8000000;

// Waits on `clock` until the next present's slot, in slices of at most
// kPacerSlice with the events pumped between them, and books the present.
void WaitForSlot(PresentPacer& pacer, const PacerClock& clock);

// The browser's pacer (present_pacer_web.cpp). The display's frames jitter
// around a 60 Hz slot by a fraction of a millisecond: one this much before
// the slot is on time. A present that waited for the display (late by less
// than one display frame, plus that jitter) keeps the pace; one later than
// that was a slow frame, and the next slot is counted from it.
constexpr int64_t kWebFrameEarly = 1000000;
inline int64_t WebFrameSlack(int64_t displayFrame) { return displayFrame + kWebFrameEarly; }

// At most `fps` presents a second from now on; 0 takes the cap off.
void CapPresents(double fps);
// The cap in presents a second; 0 when presents are not capped.
double PresentCap();

// Called by the swap chain right before it swaps: sleeps until the frame's
// slot when presents are capped, else returns at once. In the browser it
// always yields to it, until an animation frame in the frame's slot.
void WaitForPresentSlot();

}  // namespace platform
