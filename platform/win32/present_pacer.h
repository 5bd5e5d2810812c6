// A cap on presents, paced by the monotonic clock. Off unless the program's
// options turn it on; the capture tool's stepped clock never meets it.
#pragma once

#include <cstdint>

namespace platform {

// The schedule alone, on times in nanoseconds, so that it can be tested
// without sleeping. Presents are due on a grid of one period; a present
// that comes after its slot starts the grid again from itself, so a slow
// frame is never followed by a burst of fast ones.
class PresentPacer {
public:
    explicit PresentPacer(double fps);

    // When the present asked for at `now` may go; never before `now`.
    int64_t Due(int64_t now);

    int64_t Period() const { return period_; }

private:
    int64_t period_;
    int64_t slot_ = 0;
    bool started_ = false;
};

// At most `fps` presents a second from now on; 0 takes the cap off.
void CapPresents(double fps);

// Called by the swap chain right before it swaps: sleeps until the frame's
// slot when presents are capped, else returns at once.
void WaitForPresentSlot();

}  // namespace platform
