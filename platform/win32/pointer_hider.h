// When the pointer shows over the show's window: always over a window, and
// over the covered display only for a while after it moved, as video players
// do. Times in nanoseconds, so that tests need no waiting.
#pragma once

#include <cstdint>

namespace platform {

class PointerHider {
public:
    static constexpr int64_t kStillBeforeHiding = 2000000000;

    void Moved(int64_t now) {
        moved_ = true;
        lastMove_ = now;
    }
    // Whether the pointer shows at `now` over a window that covers the display or not.
    bool Shows(int64_t now, bool covering) const {
        return !covering || (moved_ && now - lastMove_ < kStillBeforeHiding);
    }

private:
    bool moved_ = false;  // never moved: hidden from the start
    int64_t lastMove_ = 0;
};

}  // namespace platform
