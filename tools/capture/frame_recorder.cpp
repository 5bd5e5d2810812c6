#include "frame_recorder.h"

#include <algorithm>

#include "d3d10/tools.h"
#include "win32/platform_clock.h"
#include "win32/windows.h"

namespace capture {

void FrameRecorder::OnPresent(ID3D10Device* device, void* user) { static_cast<FrameRecorder*>(user)->Present(device); }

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
    // Its writer may fail between frames (ffmpeg exited, the disk is full): stop now.
    if (std::string why = sink_->Failure(); !why.empty()) {
        failed_ = true;
        failure_ = why;
        Stop();
        return;
    }
    if (sink_->Wants(frame)) {
        if (direct_) {
            ReadNow(device, frame);
        } else if (!reads_.Start(device, frame)) {
            failed_ = true;
            failure_ = "cannot read frame " + std::to_string(frame) + " back from the device";
        } else {
            // Once the sink wants no more, nothing must stay in flight: it may be complete.
            TakeReads(sink_->Wants(frame + 1) ? kReadsInFlight : 0);
        }
    }
    meter_->FrameDone(presented_);
    // Its read-back and hand-over are part of the frame.
    if (watchdog_ != nullptr) watchdog_->FrameDone(presented_);
    if (failed_ || sink_->Complete(presented_)) Stop();
    if (stepping_ && !stopping_) PlanSteps(presented_);
}

void FrameRecorder::StepUnwantedFrames(int64_t drawFrom) {
    stepping_ = true;
    drawFrom_ = drawFrom;
    PlanSteps(presented_);
}

void FrameRecorder::PlanSteps(int64_t next) {
    if (next < stepUntil_) return;
    const int64_t last = std::min(sink_->ExpectedFrames(), std::max(next, drawFrom_));
    int64_t wanted = next;
    while (wanted < last && !sink_->Wants(wanted)) ++wanted;
    stepUntil_ = wanted;
    platform::StepWithoutDrawingUntil(wanted);
}

void FrameRecorder::ReadNow(ID3D10Device* device, int64_t frame) {
    int width = 0, height = 0;
    if (!d3d10gl::ReadBackBuffer(device, &width, &height, &pixels_) || width <= 0 || height <= 0) {
        failed_ = true;
        failure_ = "cannot read frame " + std::to_string(frame) + " back from the device";
        return;
    }
    Deliver(frame, width, height);
}

void FrameRecorder::TakeReads(size_t left) {
    while (!failed_ && (reads_.InFlight() > left || reads_.OldestDone())) {
        int64_t frame = 0;
        int width = 0, height = 0;
        if (!reads_.TakeOldest(&frame, &width, &height, &pixels_) || width <= 0 || height <= 0) {
            failed_ = true;
            failure_ = "cannot read frame " + std::to_string(frame) + " back from the device";
            return;
        }
        Deliver(frame, width, height);
    }
}

void FrameRecorder::Deliver(int64_t frame, int width, int height) {
    meter_->DrawnAt(width, height);
    if (!sink_->Take(frame, width, height, &pixels_, &failure_)) failed_ = true;
}

void FrameRecorder::Finish() {
    // The show ended itself (its last frame is in flight) or was stopped.
    if (!failed_ && *interrupt_ == 0) TakeReads(0);
}

void FrameRecorder::Stop() {
    // The frame loop takes WM_QUIT on its next pass, before it draws again, and
    // the show shuts down the way it does when its window is closed.
    stopping_ = true;
    PostQuitMessage(0);
}

}  // namespace capture
