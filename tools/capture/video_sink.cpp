/*
 * Passes frames between two threads: Take queues a picture on the show's thread, and WritePipe
 * converts it and writes it to the encoder. mutex_ guards the queue, the spare storage, ending_
 * and failure_, and changed_ wakes either side. Claim comes first, then Take for the wanted
 * frames, then either Close, which renames the finished file, or Abandon, which deletes it. The
 * first failure is kept, and later calls of Take and Close report it.
 */
#include "video_sink.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "yuv_frame.h"

namespace capture {

VideoSink::VideoSink(std::string ffmpeg, VideoJob job, int64_t frameLimit, int64_t expectedFrames)
    : ffmpeg_(std::move(ffmpeg)),
      job_(std::move(job)),
      frameLimit_(frameLimit),
      expectedFrames_(expectedFrames),
      outputPath_(job_.outputPath) {
    // ffmpeg writes beside the output under its incomplete name: a failed run
    // never leaves half a video under the output's name, nor destroys the last one.
    job_.outputPath = IncompletePath(outputPath_, getpid());
}

bool VideoSink::Claim(std::string* error) {
    if (!claim_.Take(outputPath_, error)) return false;
    std::string ignored;
    // The result is ignored on purpose: a probe that cannot start does not fail the claim.
    if (!job_.audioPath.empty()) soundtrackProbe_.Start(ffmpeg_, SoundtrackProbeArgs(job_.audioPath), &ignored);
    return true;
}

void VideoSink::TakeSoundtrackVerdict() {
    if (!soundtrackProbe_.Running()) return;
    std::string why;  // ffmpeg's words for a file that is no sound
    if (soundtrackProbe_.Finish(&why)) return;
    std::fprintf(stderr,
                 "show-capture: warning: %s is not a sound ffmpeg can decode; the video is recorded without sound\n",
                 job_.audioPath.c_str());
    job_.audioPath.clear();
}

VideoSink::~VideoSink() { StopWriter(); }

// With firstFrame_ 120 and frameLimit_ 300, frames 120 to 299 are wanted: 180 frames, not 300.
bool VideoSink::Wants(int64_t frame) const {
    return !failed_ && frame >= firstFrame_ && (frameLimit_ == 0 || frame < frameLimit_);
}

bool VideoSink::Take(int64_t frame, int width, int height, std::vector<uint8_t>* rgba, std::string* error) {
    if (failed_) return Fail(Failure(), error);
    if (!started_) {
        if (width % 2 != 0 || height % 2 != 0) {
            return Fail("frame " + std::to_string(frame) + " is " + std::to_string(width) + "x" +
                            std::to_string(height) + ": 4:2:0 video needs even sizes",
                        error);
        }
        // ffmpeg starts on the first frame: a show that never starts leaves no file behind.
        job_.width = width;
        job_.height = height;
        // This must come before VideoEncoderArgs, since a bad soundtrack clears job_.audioPath and
        // the arguments are built from job_.
        TakeSoundtrackVerdict();
        std::string reason;
        if (!encoder_.Start(ffmpeg_, VideoEncoderArgs(job_), &reason)) return Fail(reason, error);
        started_ = true;
        // The thread starts last, when job_ has its final sizes and paths, so WritePipe can read
        // job_ without the lock.
        writer_ = std::thread(&VideoSink::WritePipe, this);
    }
    if (width != job_.width || height != job_.height) {
        return Fail("frame " + std::to_string(frame) + " is " + std::to_string(width) + "x" + std::to_string(height) +
                        ", the first was " + std::to_string(job_.width) + "x" + std::to_string(job_.height),
                    error);
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Up to four frames wait here while a fifth may be in the writer's hands. A failure also ends
    // the wait, because a stopped writer would never make room.
    while (queued_.size() >= kQueued && !failed_) {
        if (interrupt_ != nullptr && *interrupt_ != 0) {
            // Fail takes mutex_ itself, so holding the lock here would deadlock.
            lock.unlock();
            return Fail("interrupted", error);
        }
        // A signal cannot wake this wait: it is looked for now and then.
        changed_.wait_for(lock, std::chrono::milliseconds(50));
    }
    if (failed_) {
        lock.unlock();
        return Fail(Failure(), error);
    }
    queued_.push_back({std::move(*rgba), width, height});
    // A moved-from vector has unspecified contents, so it is cleared. The caller gets back either
    // an empty vector or an already written frame's storage, old pixels included.
    rgba->clear();
    if (!spare_.empty()) {
        *rgba = std::move(spare_.back());
        spare_.pop_back();
    }
    lock.unlock();
    changed_.notify_all();
    return true;
}

void VideoSink::WritePipe() {
    const VideoInput input = VideoInputOf(job_);
    // One frame is reused for the whole run; Put changes only the picture's area.
    Yuv420Frame yuv(input.width, input.height);
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        // ending_ alone does not stop the loop: frames still queued are written first.
        changed_.wait(lock, [&] { return !queued_.empty() || ending_; });
        if (queued_.empty()) return;  // ending, all written
        Queued frame = std::move(queued_.front());
        queued_.pop_front();
        // Conversion and the blocking write run unlocked, so Take can queue more frames meanwhile.
        lock.unlock();
        yuv.Put(frame.rgba.data(), frame.width, frame.height, input.x, input.y);
        const bool written = encoder_.Write(yuv.Data(), yuv.Size());
        std::string reason;
        if (!written) encoder_.FinishFailed(&reason);  // ffmpeg's own exit says why
        lock.lock();
        spare_.push_back(std::move(frame.rgba));
        if (!written) {
            if (failure_.empty()) failure_ = reason;
            failed_ = true;
            queued_.clear();
            changed_.notify_all();
            return;
        }
        changed_.notify_all();
    }
}

// Can be called repeatedly, as Close and then the destructor do: after the first join the thread
// is no longer joinable.
void VideoSink::StopWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable()) writer_.join();
}

bool VideoSink::Complete(int64_t framesPresented) const { return frameLimit_ > 0 && framesPresented >= frameLimit_; }

bool VideoSink::Close(int64_t framesPresented, std::string* error) {
    StopWriter();  // every queued frame is in the pipe after this
    std::string reason;
    // The encoder is finished only after the join, so no write can still be under way.
    bool encoded = encoder_.Finish(&reason);
    if (!failed_ && !encoded) Fail(reason, error);
    if (!failed_ && !started_) Fail("no frame was recorded", error);
    std::error_code ec;
    if (failed_) {
        *error = Failure();
        if (started_) std::filesystem::remove(job_.outputPath, ec);
        claim_.Release();
        return false;
    }
    std::filesystem::rename(job_.outputPath, outputPath_, ec);
    if (ec) {
        *error = "cannot rename " + job_.outputPath + " to " + outputPath_ + ": " + ec.message();
        std::filesystem::remove(job_.outputPath, ec);
        claim_.Release();
        return false;
    }
    claim_.Release();
    return true;
}

void VideoSink::Abandon() {
    soundtrackProbe_.Kill();
    // The kill must precede StopWriter, or the join could wait for a write that never returns.
    encoder_.Kill();  // a writer blocked on the pipe gets EPIPE
    StopWriter();
    std::string ignored;
    encoder_.Finish(&ignored);
    std::error_code ec;
    if (started_) std::filesystem::remove(job_.outputPath, ec);
    claim_.Release();
}

void VideoSink::AbandonNow() {
    soundtrackProbe_.Kill(true);
    encoder_.Kill(true);
    // Only async-signal-safe calls: the process ends right after. The name is
    // this process's own, so it goes even if ffmpeg was only being started.
    unlink(job_.outputPath.c_str());
    claim_.ReleaseNow();
}

bool VideoSink::Fail(const std::string& reason, std::string* error) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the first reason is stored; later ones are usually its consequences.
        if (!failed_ || failure_.empty()) failure_ = reason;
        failed_ = true;
    }
    changed_.notify_all();
    *error = Failure();
    return false;
}

std::string VideoSink::Failure() {
    if (!failed_) return "";
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

}  // namespace capture
