#include "frame_recorder.h"

#include "d3d10/gl_bridge.h"
#include "win32/windows.h"

namespace capture {

void FrameRecorder::OnPresent(ID3D10Device* device, void* user) {
    static_cast<FrameRecorder*>(user)->Present(device);
}

void FrameRecorder::Present(ID3D10Device* device) {
    // The clock moves one step per present, so the count is the frame's show time.
    const int64_t frame = presented_++;
    if (stopping_) return;
    if (*interrupt_ != 0) {
        failed_ = true;
        failure_ = "interrupted";
        Stop();
        return;
    }
    if (sink_->Wants(frame)) {
        int width = 0, height = 0;
        if (!d3d10gl::ReadBackBuffer(device, &width, &height, &pixels_) || width <= 0 || height <= 0) {
            failed_ = true;
            failure_ = "cannot read frame " + std::to_string(frame) + " back from the device";
        } else if (!sink_->Take(frame, width, height, pixels_, &failure_)) {
            failed_ = true;
        }
    }
    meter_->FrameDone(presented_);
    if (failed_ || sink_->Complete(presented_)) Stop();
}

void FrameRecorder::Stop() {
    // The frame loop takes WM_QUIT on its next pass, before it draws again, and
    // the show shuts down the way it does when its window is closed.
    stopping_ = true;
    PostQuitMessage(0);
}

}  // namespace capture
