#include "win32/present_pacer.h"

#include <time.h>

#include <cerrno>
#include <cmath>
#include <memory>

#include "win32/message_queue.h"

namespace platform {
namespace {

// Set by CapPresents (the show's options, tests), read at every present.
std::unique_ptr<PresentPacer>& Cap() {
    static std::unique_ptr<PresentPacer> pacer;
    return pacer;
}

int64_t MonotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t ClockNow(void*) { return MonotonicNow(); }

void SleepUntil(int64_t due) {
    timespec until{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
    // An absolute time: a signal that wakes us early only sleeps again.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {}
}

void ClockSleep(void*, int64_t until) { SleepUntil(until); }

void ClockPoll(void*) { PumpWindowEvents(); }

double& CapRate() {
    static double fps = 0;
    return fps;
}

}  // namespace

void WaitForSlot(PresentPacer& pacer, const PacerClock& clock) {
    int64_t now = clock.now(clock.user);
    const int64_t due = pacer.Due(now);
    if (due <= now) {
        pacer.Went(now, now);
        return;
    }
    for (;;) {
        const int64_t until = due - now > kPacerSlice ? now + kPacerSlice : due;
        clock.sleepUntil(clock.user, until);
        now = clock.now(clock.user);
        if (now >= due) break;
        // Only between slices: the last one ends at the slot, and the swap follows at once.
        clock.poll(clock.user);
        now = clock.now(clock.user);
        if (now >= due) break;
    }
    pacer.Went(due, now);
}

void CapPresents(double fps) {
    if (fps > 0 && std::isfinite(fps)) {
        Cap() = std::make_unique<PresentPacer>(fps);
        CapRate() = fps;
    } else {
        Cap().reset();
        CapRate() = 0;
    }
}

double PresentCap() { return CapRate(); }

void WaitForPresentSlot() {
    if (!Cap()) return;
    WaitForSlot(*Cap(), PacerClock{ClockNow, ClockSleep, ClockPoll, nullptr});
}

}  // namespace platform
