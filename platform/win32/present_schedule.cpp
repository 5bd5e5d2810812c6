// The cap's schedule, shared by the desktop's sleeping pacer and the
// browser's, which waits for animation frames instead.
#include "win32/present_pacer.h"

#include <cmath>

namespace platform {

PresentPacer::PresentPacer(double fps, int64_t slack)
    : period_(static_cast<int64_t>(std::llround(1e9 / fps))), slack_(slack) {}

int64_t PresentPacer::Due(int64_t now) const {
    if (!started_ || now >= last_ + period_) return now;
    return last_ + period_;
}

void PresentPacer::Went(int64_t due, int64_t at) {
    started_ = true;
    last_ = at > due && at - due <= slack_ ? due : at;
}

bool PresentPacer::TakeFrame(int64_t now, int64_t early) {
    if (!started_) {
        Went(now, now);
        return true;
    }
    // Measured from the slot itself, not from a late frame's time, so that a
    // frame that comes late within the slack keeps the pace.
    const int64_t slot = last_ + period_;
    if (slot - now > early) return false;
    Went(slot, now > slot ? now : slot);
    return true;
}

}  // namespace platform
