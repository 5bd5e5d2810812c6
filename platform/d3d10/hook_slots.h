// What the tools' hooks (tools.h, built into platform_d3d10_tools) set or
// read, and the layer itself writes or calls. All are defined in
// hook_slots.cpp; the show links the slots only, never the hooks that reach them.
#pragma once

#include <cstdint>

#include "d3d10/render_size.h"
#include "d3d10/tools.h"

namespace d3d10gl {

struct PresentObserverSlot {
    PresentObserver call = nullptr;
    void* user = nullptr;
};

// Empty in the show; every Present calls it before the swap when set.
PresentObserverSlot& ThePresentObserver();

// False in the show; when set (SetWindowUnseen), Present draws nothing into the window.
bool& WindowUnseen();

// GL errors seen by AfterGlCall since the process began (checked builds only;
// never reset), written from the thread that holds the GL context.
uint64_t& GlErrorsSeen();

// A tool's render size (SetRenderSize); unset, SHOW_RENDER_SIZE decides.
RenderSize& RenderSizeChoice();

}  // namespace d3d10gl
