// The present observer of a capture: numbers every presented frame, reads back
// the ones the sink wants and ends the show once the sink has all it needs.
//
// By default a frame's read-back is started at its present and taken at a
// later present, once the device has done it, so that the device draws on
// meanwhile; frames reach the sink in order and unchanged, only later. The
// direct read waits at each present instead.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "d3d10/d3d10.h"
#include "d3d10/tools.h"
#include "frame_sink.h"
#include "frame_watchdog.h"
#include "progress_meter.h"

namespace capture {

class FrameRecorder {
public:
    // Reads started and not yet done, at most, on the pipelined path: a read
    // is taken once it is done, and waited for only beyond these.
    static constexpr size_t kReadsInFlight = 4;

    // `interrupt` is set by a signal handler (non-zero: the signal number).
    // `watchdog` may be null.
    FrameRecorder(FrameSink* sink, ProgressMeter* meter, const volatile std::sig_atomic_t* interrupt,
                  bool directReadBack, FrameWatchdog* watchdog)
        : sink_(sink), meter_(meter), interrupt_(interrupt), direct_(directReadBack), watchdog_(watchdog) {}

    // Frames the sink does not want are stepped through without drawing
    // (platform::StepWithoutDrawingUntil): the show's state stays exact and
    // only the wanted frames cost pixels. From frame `drawFrom` on every
    // frame is drawn (--from with --frames-at: drawing alone, measured).
    // Called before the show starts.
    void StepUnwantedFrames(int64_t drawFrom = INT64_MAX);

    // Observes every Present (d3d10gl::SetPresentObserver) with the recorder as `user`.
    static void OnPresent(ID3D10Device* device, void* user);

    // After the show: hands the sink the frames still being read.
    void Finish();

    int64_t FramesPresented() const { return presented_; }
    bool Failed() const { return failed_; }
    const std::string& Failure() const { return failure_; }

private:
    void Present(ID3D10Device* device);
    void ReadNow(ID3D10Device* device, int64_t frame);
    // Takes the reads that are done, and more until no more than `left` are in flight.
    void TakeReads(size_t left);
    void Deliver(int64_t frame, int width, int height);
    void Stop();
    // Plans the stepping from frame `next` on: up to the next frame the sink wants.
    void PlanSteps(int64_t next);

    FrameSink* sink_;
    ProgressMeter* meter_;
    const volatile std::sig_atomic_t* interrupt_;
    bool direct_;
    FrameWatchdog* watchdog_;
    d3d10gl::FrameReadBack reads_;
    int64_t presented_ = 0;
    bool stepping_ = false;
    int64_t stepUntil_ = 0;  // frames below it are stepped through
    int64_t drawFrom_ = INT64_MAX;
    bool stopping_ = false;
    bool failed_ = false;
    std::string failure_;
    std::vector<uint8_t> pixels_;
};

}  // namespace capture
