// The progress line on stderr: frames done, show time, the size the show is
// drawn at, speed, time left.
// Rewritten in place on a terminal; elsewhere (a log, a pipe) one plain line
// per ten seconds of show time.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace capture {

class ProgressMeter {
public:
    // `expectedFrames` is the length of the run as far as it is known, for the time left.
    ProgressMeter(FILE* out, bool interactive, int fps, int64_t expectedFrames);

    // The size of the frames read back, once the first one is.
    void DrawnAt(int width, int height) {
        drawnWidth_ = width;
        drawnHeight_ = height;
    }
    void FrameDone(int64_t framesDone);
    void Finish(int64_t framesDone);

private:
    void Print(int64_t framesDone, bool final);

    FILE* out_;
    bool interactive_;
    int fps_;
    int64_t expectedFrames_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastPrint_;
    int64_t lastTenSeconds_ = 0;
    size_t lastLength_ = 0;
    bool started_ = false;
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
};

}  // namespace capture
