// Single frames at chosen show times, each encoded to PNG by ffmpeg and
// written by the capture, under its incomplete name until it is complete.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "ffmpeg_process.h"
#include "frame_sink.h"

namespace capture {

class PngSink : public FrameSink {
public:
    // `times` ascending without repeats; pictures of outputWidth x outputHeight go to `directory`.
    PngSink(std::string ffmpeg, const std::vector<double>& times, int fps, int outputWidth, int outputHeight,
            std::string directory);

    // Checks that the folder takes files, and removes the pictures that killed
    // runs left incomplete.
    bool Claim(std::string* error) override;
    bool Wants(int64_t frame) const override;
    bool Take(int64_t frame, int width, int height, std::vector<uint8_t>* rgba, std::string* error) override;
    bool Complete(int64_t framesPresented) const override;
    bool Close(int64_t framesPresented, std::string* error) override;
    void Abandon() override {}  // each picture written is complete
    void AbandonNow() override;
    int64_t ExpectedFrames() const override;

    // One line per picture written: its file and the frame it shows.
    const std::vector<std::string>& Written() const { return written_; }

private:
    struct Target {
        double time;
        int64_t frame;
    };

    std::string PathFor(const Target& target) const;

    std::string ffmpeg_;
    std::vector<Target> targets_;  // by frame, ascending
    size_t next_ = 0;              // first target not written yet
    int fps_;
    int outputWidth_;
    int outputHeight_;
    std::string directory_;
    std::vector<std::string> written_;
    FfmpegProcess encoder_;
    std::atomic<const char*> writing_{nullptr};  // the incomplete picture open now
};

}  // namespace capture
