// Presents in the browser: the show's loop never returns to the browser on
// its own, so every present waits for an animation frame (Asyncify unwinds
// the loop meanwhile), which lets the page draw, take input and play sound.
// The cap holds the show to its pace on a display faster than it (a 144 Hz
// display would otherwise play the cameras 2.4 times too fast).
#include "win32/present_pacer.h"

#include <emscripten.h>
#include <time.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {
namespace {

// An animation frame this much before the slot is taken as on time: the
// display's frames jitter around a 60 Hz slot by a fraction of a millisecond.
constexpr int64_t kFrameEarly = 1000000;
// A frame up to this late still keeps the pace: on a display of another
// rate the frames rarely meet the slot, and the pace over many stays exact.
constexpr int64_t kFrameSlack = 8000000;

std::unique_ptr<PresentPacer>& Cap() {
    static std::unique_ptr<PresentPacer> pacer;
    return pacer;
}

int64_t MonotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// SHOW_WEB_PACE=timer: yield for one task instead of an animation frame,
// as fast as the frames come (stepped test runs, which need no display pace).
bool YieldThroughTimer() {
    static const bool timer = [] {
        const char* pace = std::getenv("SHOW_WEB_PACE");
        return pace && std::strcmp(pace, "timer") == 0;
    }();
    return timer;
}

}  // namespace

// A task of its own at once: a timer would be held to 4 ms after a few in a row.
EM_ASYNC_JS(void, show_await_next_task, (), {
    await new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
    });
});

EM_ASYNC_JS(void, show_await_animation_frame, (), {
    await new Promise((resolve) => requestAnimationFrame(resolve));
});

// Tells the page a frame is drawn into its canvas, before the browser takes
// it: the page sizes the canvas, and tests read frames back here.
EM_JS(void, show_tell_page_present, (), {
    if (typeof Module.onPresent === "function") Module.onPresent();
});

void CapPresents(double fps) {
    if (fps > 0 && std::isfinite(fps))
        Cap() = std::make_unique<PresentPacer>(fps, kFrameSlack);
    else
        Cap().reset();
}

void WaitForPresentSlot() {
    show_tell_page_present();
    if (YieldThroughTimer()) {
        show_await_next_task();
        return;
    }
    for (;;) {
        show_await_animation_frame();
        if (!Cap()) return;
        const int64_t now = MonotonicNow();
        const int64_t due = Cap()->Due(now);
        if (due - now <= kFrameEarly) {
            Cap()->Went(due, now > due ? now : due);
            return;
        }
    }
}

}  // namespace platform
