#include "app/frame_loop.h"

#include "shared/demo_state.h"
#include "show/timeline.h"

namespace {

// DrawFrame in the show; SetFrameFunction swaps it (tests, before the loop
// runs). Read by RunFrameLoop on every pass that finds the queue empty.
FrameFunction frameFunction = DrawFrame;

int64_t ReadCounter() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

}  // namespace

void SetFrameFunction(FrameFunction frame) { frameFunction = frame ? frame : DrawFrame; }

void PrepareClocks() {
    DemoState.showFinished = false;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    DemoState.ticksToSeconds = 1.0 / static_cast<double>(frequency.QuadPart);
}

void RunFrameLoop() {
    MSG msg{};
    DemoState.showStartTicks = ReadCounter();
    DemoState.lastFrameTicks = DemoState.showStartTicks;
    for (;;) {
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            continue;
        }
        frameFunction();
        const int64_t now = ReadCounter();
        // Differences and products in 64 bits; only the stored result is rounded.
        const float delta =
            static_cast<float>(static_cast<double>(now - DemoState.lastFrameTicks) * DemoState.ticksToSeconds);
        DemoState.frameDelta = delta > 0.0f ? delta : 0.0f;
        DemoState.showTime =
            static_cast<float>(static_cast<double>(now - DemoState.showStartTicks) * DemoState.ticksToSeconds);
        DemoState.lastFrameTicks = now;
        if (DemoState.showFinished) break;
    }
}
