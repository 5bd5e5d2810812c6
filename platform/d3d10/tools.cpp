// The device's hooks for tools and tests: reading pixels back, forgetting
// GL state, watching presents, counting GL errors and choosing the render
// size. Built into platform_d3d10_tools, so the show carries none of them.
#include "d3d10/tools.h"

#include <SDL.h>

#include <algorithm>

#include "d3d10/device.h"
#include "d3d10/hook_slots.h"

namespace d3d10gl {

namespace {

// Reads whatever framebuffer is bound for reading, so the caller binds it first. Flipping swaps
// rows from both ends inwards: of 5 rows, 0 trades with 4 and 1 with 3, and row 2 stays.
bool ReadPixels(GlCounters* counters, int width, int height, std::vector<uint8_t>* rgba, bool flipRows) {
    rgba->resize(static_cast<size_t>(width) * height * 4);
    GL_CALL(counters, glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data()));
    if (flipRows) {
        size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(rgba->begin() + y * row, rgba->begin() + (y + 1) * row,
                             rgba->begin() + (height - 1 - y) * row);
    }
    return true;
}

}  // namespace

void Device::ForgetGlState() {
    FlushDraws();
    context_->ForgetState();
    // Cleared along with the context's record, so that the next draw sets its layout and vertex
    // array again too.
    appliedLayoutSerial_ = 0;
    vertexArray_ = nullptr;
}

bool Device::ReadBack(int* width, int* height, std::vector<uint8_t>* rgba) {
    RenderTargetView* target = bound_.renderTargets[0];
    if (target == nullptr || width == nullptr || height == nullptr || rgba == nullptr) return false;
    // Queued draws must reach GL first, or the picture would lack them.
    FlushDraws();
    if (!context_->Use()) return false;
    const GlAttachment attachment = target->Attachment();
    if (!context_->colorScratch.Attach(context_->cache, GL_READ_FRAMEBUFFER, &attachment, 1, GlAttachment{}))
        return false;
    *width = target->GlWidth();
    *height = target->GlHeight();
    // Row 0 of our framebuffers is already the top row.
    return ReadPixels(&context_->counters, *width, *height, rgba, false);
}

// GL leaves the back buffer undefined after a swap. The present observer is called between the
// drawing and the swap, so a read from there gets the frame about to be shown.
bool Device::ReadWindow(int* width, int* height, std::vector<uint8_t>* rgba) {
    if (width == nullptr || height == nullptr || rgba == nullptr) return false;
    FlushDraws();
    if (!context_->Use()) return false;
    SDL_GL_GetDrawableSize(context_->Window(), width, height);
    // Framebuffer 0 is the window's own, whose row 0 is the bottom one, hence the flip.
    context_->cache.BindReadFramebuffer(0);
    return ReadPixels(&context_->counters, *width, *height, rgba, true);
}

bool ReadBackBuffer(ID3D10Device* device, int* width, int* height, std::vector<uint8_t>* rgba) {
    // Null for a null device or one of another implementation, which then reads as false.
    auto* ours = dynamic_cast<Device*>(device);
    return ours != nullptr && ours->ReadBack(width, height, rgba);
}

void ForgetGlState(ID3D10Device* device) {
    if (auto* ours = dynamic_cast<Device*>(device)) ours->ForgetGlState();
}

// A null observer turns watching off, as Present tests for it.
void SetPresentObserver(PresentObserver observer, void* user) { ThePresentObserver() = {observer, user}; }

// SwapChain::Create chooses a swap interval only for a seen window, so set this before it.
void SetWindowUnseen(bool unseen) { WindowUnseen() = unseen; }

uint64_t GlErrorCount() { return GlErrorsSeen(); }

// Measures on a throwaway hidden window; 0 means that no context could be made. SDL counts
// subsystem starts, so the closing quit leaves video running for anyone else using it.
int GlSizeLimit() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    RequestDeviceContext();
    int limit = 0;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window != nullptr) {
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            GlCounters counters;
            limit = LargestSideOfCurrentContext(&counters);
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return limit;
}

void SetRenderSize(RenderSize size) { RenderSizeChoice() = size; }

}  // namespace d3d10gl
