// Gives up on a device that never answers: a thread that fires once when no
// frame has been presented for longer than a limit. A slow frame is not a hung
// one, so the limit is generous (the capture's default is 60 s); on a GPU a
// shader that never ends hangs the device, and the read-back would wait forever.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace capture {

class FrameWatchdog {
public:
    // Called once, on the watchdog's thread, with a one-line reason.
    using Expired = std::function<void(const std::string& reason)>;

    // Watches from now. The first frame, which follows the start-up, may take
    // `firstLimit`; every later one `limit` (both in seconds).
    FrameWatchdog(double limit, double firstLimit, Expired expired);
    ~FrameWatchdog();
    FrameWatchdog(const FrameWatchdog&) = delete;
    FrameWatchdog& operator=(const FrameWatchdog&) = delete;

    // `framesDone` frames have been presented, the last just now.
    void FrameDone(int64_t framesDone);

    // Watches no more; the expiry can no longer come once this returns.
    void Stop();

private:
    void Watch();

    using Clock = std::chrono::steady_clock;
    const Clock::duration limit_;
    const Clock::duration firstLimit_;
    Expired expired_;
    std::mutex mutex_;
    std::condition_variable wake_;
    Clock::time_point lastFrame_;
    int64_t framesDone_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace capture
