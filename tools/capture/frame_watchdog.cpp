/*
 * Runs one thread that sleeps until the current frame's deadline and makes a single callback if
 * that passes. FrameDone moves the deadline by recording a time and a count under the mutex the
 * thread waits with. Stop sets a flag, wakes the thread and joins it.
 */
#include "frame_watchdog.h"

#include <cstdio>

namespace capture {
namespace {

std::chrono::steady_clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

std::string SecondsText(std::chrono::steady_clock::duration d) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::chrono::duration<double>(d).count());
    return text;
}

}  // namespace

FrameWatchdog::FrameWatchdog(double limit, double firstLimit, Expired expired)
    : limit_(Seconds(limit)), firstLimit_(Seconds(firstLimit)), expired_(std::move(expired)), lastFrame_(Clock::now()) {
    thread_ = std::thread(&FrameWatchdog::Watch, this);
}

FrameWatchdog::~FrameWatchdog() { Stop(); }

void FrameWatchdog::FrameDone(int64_t framesDone) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        framesDone_ = framesDone;
        lastFrame_ = Clock::now();
    }
    wake_.notify_one();  // the next frame may have a shorter limit than the first
}

void FrameWatchdog::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void FrameWatchdog::Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        // The count picks the limit: with a first limit of 300 s and a limit of 60 s, the thread
        // allows 300 s while framesDone_ is 0 and 60 s from then on.
        const Clock::duration limit = framesDone_ == 0 ? firstLimit_ : limit_;
        const Clock::time_point deadline = lastFrame_ + limit;
        if (Clock::now() < deadline) {
            wake_.wait_until(lock, deadline);
            continue;  // a frame may have come, or Stop
        }
        const std::string reason = "frame " + std::to_string(framesDone_) + " took longer than " + SecondsText(limit) +
                                   " s: the device has stopped answering";
        // Unlocked first, so that FrameDone on another thread does not block on the mutex while
        // the callback runs.
        lock.unlock();
        expired_(reason);
        return;
    }
}

}  // namespace capture
