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

std::unique_ptr<PresentPacer>& Cap() {
    static std::unique_ptr<PresentPacer> pacer;
    return pacer;
}

double& CapRate() {
    static double rate = 0;
    return rate;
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
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_ASYNC_JS(void, show_await_next_task, (), {
    await new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
    });
});
// clang-format on

// Returns the frame's time in microseconds (the display's clock).
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_ASYNC_JS(double, show_await_animation_frame, (), {
    return await new Promise((resolve) => requestAnimationFrame((t) => resolve(t * 1000)));
});
// clang-format on

// The display's frame time: the shortest of the last intervals between
// animation frames (a slow show frame only makes an interval longer).
class DisplayFrame {
public:
    void Saw(double micros) {
        if (last_ > 0 && micros > last_) {
            intervals_[next_] = static_cast<int64_t>((micros - last_) * 1000);
            next_ = (next_ + 1) % kCount;
        }
        last_ = micros;
    }
    int64_t Nanos() const {
        int64_t shortest = 0;
        for (int64_t i : intervals_)
            if (i > 0 && (shortest == 0 || i < shortest)) shortest = i;
        return shortest > 0 ? shortest : 16666667;
    }

private:
    static constexpr int kCount = 32;
    int64_t intervals_[kCount] = {};
    int next_ = 0;
    double last_ = 0;
};

DisplayFrame& Display() {
    static DisplayFrame display;
    return display;
}

// Tells the page a frame is drawn into its canvas, before the browser takes
// it: the page sizes the canvas, and tests read frames back here.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, show_tell_page_present, (), {
    if (typeof Module.onPresent === "function") Module.onPresent();
});
// clang-format on

void CapPresents(double fps) {
    if (fps > 0 && std::isfinite(fps)) {
        Cap() = std::make_unique<PresentPacer>(fps, WebFrameSlack(16666667));
        CapRate() = fps;
    } else {
        Cap().reset();
        CapRate() = 0;
    }
}

double PresentCap() { return CapRate(); }

void WaitForPresentSlot() {
    show_tell_page_present();
    if (YieldThroughTimer()) {
        show_await_next_task();
        return;
    }
    for (;;) {
        Display().Saw(show_await_animation_frame());
        if (!Cap()) return;
        Cap()->SetSlack(WebFrameSlack(Display().Nanos()));
        if (Cap()->TakeFrame(MonotonicNow(), kWebFrameEarly)) return;
    }
}

}  // namespace platform
