// The present observer of a capture: numbers every presented frame, reads back
// the ones the sink wants and ends the show once the sink has all it needs.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "d3d10/d3d10.h"
#include "frame_sink.h"
#include "progress_meter.h"

namespace capture {

class FrameRecorder {
public:
    // `interrupt` is set by a signal handler (non-zero: the signal number).
    FrameRecorder(FrameSink* sink, ProgressMeter* meter, const volatile std::sig_atomic_t* interrupt)
        : sink_(sink), meter_(meter), interrupt_(interrupt) {}

    // Observes every Present (d3d10gl::SetPresentObserver) with the recorder as `user`.
    static void OnPresent(ID3D10Device* device, void* user);

    int64_t FramesPresented() const { return presented_; }
    bool Failed() const { return failed_; }
    const std::string& Failure() const { return failure_; }

private:
    void Present(ID3D10Device* device);
    void Stop();

    FrameSink* sink_;
    ProgressMeter* meter_;
    const volatile std::sig_atomic_t* interrupt_;
    int64_t presented_ = 0;
    bool stopping_ = false;
    bool failed_ = false;
    std::string failure_;
    std::vector<uint8_t> pixels_;
};

}  // namespace capture
