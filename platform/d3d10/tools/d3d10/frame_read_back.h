// Frames read back without stalling the drawing. llvmpipe copies a read on
// the CPU, and reading a texture that a queued scene still draws into first
// waits for every queued scene: its threads then stand idle until the next
// frame is built. So a read is a blit into a texture of a small ring, queued
// behind the frame like any draw, and its bytes are copied out only once its
// fence has passed. For the capture tool; the bytes are those ReadBackBuffer
// gives (RGBA8, top row first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "d3d10/d3d10.h"

namespace d3d10gl {

class GlContext;

class FrameReadBack {
public:
    FrameReadBack();
    FrameReadBack(const FrameReadBack&) = delete;
    FrameReadBack& operator=(const FrameReadBack&) = delete;
    ~FrameReadBack();

    // Starts reading the colour target bound on `device`; `tag` comes back with
    // the bytes. False when nothing of this layer is bound.
    bool Start(ID3D10Device* device, int64_t tag);

    // Reads started and not taken yet.
    size_t InFlight() const { return reads_.size(); }

    // The oldest read can be taken without waiting.
    bool OldestDone();

    // The oldest read, waiting for it if it is not done; false when there is
    // none or the context is gone.
    bool TakeOldest(int64_t* tag, int* width, int* height, std::vector<uint8_t>* rgba);

private:
    struct Slot;  // a texture of the ring and its framebuffer
    struct Read {
        size_t slot;
        void* fence;  // GLsync
        int64_t tag;
    };

    // A free slot of the ring, made when none is free.
    size_t TakeSlot();
    void DestroySlots();

    // Kept so that reads can still be taken after the device is released.
    std::shared_ptr<GlContext> context_;
    std::deque<Read> reads_;
    std::vector<std::unique_ptr<Slot>> slots_;  // each sized `width_` x `height_`
    std::vector<size_t> freeSlots_;
    int width_ = 0, height_ = 0;
};

}  // namespace d3d10gl
