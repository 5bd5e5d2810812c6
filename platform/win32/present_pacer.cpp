#include "win32/present_pacer.h"

#include <time.h>

#include <cerrno>
#include <cmath>
#include <memory>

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

void SleepUntil(int64_t due) {
    timespec until{static_cast<time_t>(due / 1000000000), static_cast<long>(due % 1000000000)};
    // An absolute time: a signal that wakes us early only sleeps again.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace

void CapPresents(double fps) {
    if (fps > 0 && std::isfinite(fps))
        Cap() = std::make_unique<PresentPacer>(fps);
    else
        Cap().reset();
}

void WaitForPresentSlot() {
    if (!Cap()) return;
    const int64_t now = MonotonicNow();
    const int64_t due = Cap()->Due(now);
    if (due <= now) {
        Cap()->Went(now, now);
        return;
    }
    SleepUntil(due);
    Cap()->Went(due, MonotonicNow());
}

}  // namespace platform
