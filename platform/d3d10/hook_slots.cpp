/*
 * Holds each hook slot as a function-local static, created on first use and handed out by
 * reference for shared access.
 */
#include "d3d10/hook_slots.h"

namespace d3d10gl {

PresentObserverSlot& ThePresentObserver() {
    static PresentObserverSlot slot;
    return slot;
}

bool& WindowUnseen() {
    static bool unseen = false;
    return unseen;
}

uint64_t& GlErrorsSeen() {
    static uint64_t count = 0;
    return count;
}

RenderSize& RenderSizeChoice() {
    static RenderSize size;
    return size;
}

}  // namespace d3d10gl
