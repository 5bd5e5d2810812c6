#include "show/timeline.h"

#include "app/demo_state.h"

void DrawFrame() {
    if (DemoState.showTime > 120.0f) DemoState.showFinished = true;
}
