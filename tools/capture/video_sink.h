// Every frame of the show, piped to ffmpeg as raw video and encoded to H.264,
// with the soundtrack muxed in.
#pragma once

#include "ffmpeg_args.h"
#include "ffmpeg_process.h"
#include "frame_sink.h"

namespace capture {

class VideoSink : public FrameSink {
public:
    // `frameLimit` 0: every frame until the show ends. `job` gives fps, output
    // size, soundtrack and path; the frame size is taken from the first frame.
    VideoSink(std::string ffmpeg, VideoJob job, int64_t frameLimit, int64_t expectedFrames);

    bool Wants(int64_t frame) const override;
    bool Take(int64_t frame, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) override;
    bool Complete(int64_t framesPresented) const override;
    bool Close(int64_t framesPresented, std::string* error) override;
    void Abandon() override;
    int64_t ExpectedFrames() const override { return expectedFrames_; }

private:
    bool Fail(const std::string& reason, std::string* error);

    std::string ffmpeg_;
    VideoJob job_;
    int64_t frameLimit_;
    int64_t expectedFrames_;
    std::string outputPath_;
    FfmpegProcess encoder_;
    bool started_ = false;
    bool failed_ = false;
    std::string failure_;
};

}  // namespace capture
