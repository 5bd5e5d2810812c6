// Every frame of the show, piped to ffmpeg as raw video and encoded to H.264,
// with the soundtrack muxed in. A thread of its own converts the frames to the
// encoder's YUV and writes the pipe, so the show draws the next frames while
// ffmpeg takes the last ones. Frames are handed over, not copied.
#pragma once

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "ffmpeg_args.h"
#include "ffmpeg_process.h"
#include "frame_sink.h"
#include "output_file.h"

namespace capture {

class VideoSink : public FrameSink {
public:
    // `frameLimit` 0: every frame until the show ends. `job` gives fps, output
    // size, soundtrack and path; the frame size is taken from the first frame.
    VideoSink(std::string ffmpeg, VideoJob job, int64_t frameLimit, int64_t expectedFrames);
    ~VideoSink() override;

    // Holds the output for this run (OutputClaim), and starts trying the
    // soundtrack: a file that is there can still be no sound ffmpeg decodes,
    // and the video is then made without one, as the show plays silently.
    bool Claim(std::string* error) override;

    // The video starts at frame `first` of the show (--from); `frameLimit`
    // still counts from the show's frame 0.
    void StartAt(int64_t first) { firstFrame_ = first; }

    bool Wants(int64_t frame) const override;
    bool Take(int64_t frame, int width, int height, std::vector<uint8_t>* rgba, std::string* error) override;
    bool Complete(int64_t framesPresented) const override;
    bool Close(int64_t framesPresented, std::string* error) override;
    void Abandon() override;
    void AbandonNow() override;
    int64_t ExpectedFrames() const override { return expectedFrames_; }
    std::string Failure() override;

    // Set by a signal handler (non-zero: stop): a frame waiting for a stuck
    // ffmpeg is then given up.
    void WatchInterrupt(const volatile std::sig_atomic_t* interrupt) { interrupt_ = interrupt; }

private:
    // Frames waiting for the pipe; more would only hold memory, since the
    // show then waits for ffmpeg either way.
    static constexpr size_t kQueued = 4;

    bool Fail(const std::string& reason, std::string* error);
    void TakeSoundtrackVerdict();
    void WritePipe();
    void StopWriter();

    std::string ffmpeg_;
    VideoJob job_;
    int64_t frameLimit_;
    int64_t firstFrame_ = 0;
    int64_t expectedFrames_;
    std::string outputPath_;
    OutputClaim claim_;
    FfmpegProcess soundtrackProbe_;  // decoding the soundtrack's start while the show starts
    FfmpegProcess encoder_;
    bool started_ = false;  // the writer thread and ffmpeg (show's thread only)
    std::atomic<bool> failed_{false};
    const volatile std::sig_atomic_t* interrupt_ = nullptr;

    std::mutex mutex_;
    std::condition_variable changed_;
    struct Queued {
        std::vector<uint8_t> rgba;
        int width, height;
    };
    std::deque<Queued> queued_;
    std::vector<std::vector<uint8_t>> spare_;  // written frames' storage, given back in Take
    bool ending_ = false;                      // no more frames will come
    std::string failure_;
    std::thread writer_;
};

}  // namespace capture
