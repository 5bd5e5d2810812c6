// Frames read back without waiting for them: each read goes into a GL
// pixel-pack buffer at Present and is taken a few frames later, so the next
// frames render while earlier ones are copied out. For the capture tool; the
// bytes are those ReadBackBuffer gives (RGBA8, top row first).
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
    FrameReadBack() = default;
    FrameReadBack(const FrameReadBack&) = delete;
    FrameReadBack& operator=(const FrameReadBack&) = delete;
    ~FrameReadBack();

    // Starts reading the colour target bound on `device`; `tag` comes back with
    // the bytes. False when nothing of this layer is bound.
    bool Start(ID3D10Device* device, int64_t tag);

    // Reads started and not taken yet.
    size_t InFlight() const { return reads_.size(); }

    // The oldest read, waiting for it if it is not done; false when there is
    // none or the context is gone.
    bool TakeOldest(int64_t* tag, int* width, int* height, std::vector<uint8_t>* rgba);

private:
    struct Read {
        uint32_t buffer;
        void* fence;  // GLsync
        int64_t tag;
        int width, height;
    };

    void Release(const Read& read);

    // Kept so that reads can still be taken after the device is released.
    std::shared_ptr<GlContext> context_;
    std::deque<Read> reads_;
    std::vector<uint32_t> freeBuffers_;  // each sized for `bufferBytes_`
    size_t bufferBytes_ = 0;
};

}  // namespace d3d10gl
