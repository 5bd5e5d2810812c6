#include "video_sink.h"

#include <filesystem>
#include <utility>

namespace capture {

namespace {

// ffmpeg writes beside the output under a hidden name with the same extension (it
// picks the container by it); only a complete file takes the output's name, so a
// failed run never leaves half a video there, nor destroys the previous one.
std::string PartialPath(const std::string& output) {
    std::filesystem::path path(output);
    return (path.parent_path() / ("." + path.filename().string() + ".partial" + path.extension().string()))
        .string();
}

}  // namespace

VideoSink::VideoSink(std::string ffmpeg, VideoJob job, int64_t frameLimit, int64_t expectedFrames)
    : ffmpeg_(std::move(ffmpeg)),
      job_(std::move(job)),
      frameLimit_(frameLimit),
      expectedFrames_(expectedFrames),
      outputPath_(job_.outputPath) {
    job_.outputPath = PartialPath(outputPath_);
}

bool VideoSink::Wants(int64_t frame) const {
    return !failed_ && (frameLimit_ == 0 || frame < frameLimit_);
}

bool VideoSink::Take(int64_t frame, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
    if (failed_) return Fail(failure_, error);
    if (!started_) {
        // ffmpeg starts on the first frame: a show that never starts leaves no file behind.
        job_.width = width;
        job_.height = height;
        std::string reason;
        if (!encoder_.Start(ffmpeg_, VideoEncoderArgs(job_), &reason)) return Fail(reason, error);
        started_ = true;
    }
    if (width != job_.width || height != job_.height) {
        return Fail("frame " + std::to_string(frame) + " is " + std::to_string(width) + "x" +
                        std::to_string(height) + ", the first was " + std::to_string(job_.width) + "x" +
                        std::to_string(job_.height),
                    error);
    }
    if (!encoder_.Write(rgba.data(), static_cast<size_t>(width) * height * 4)) {
        std::string reason = "ffmpeg stopped reading frames";
        encoder_.Finish(&reason);
        return Fail(reason, error);
    }
    return true;
}

bool VideoSink::Complete(int64_t framesPresented) const {
    return frameLimit_ > 0 && framesPresented >= frameLimit_;
}

bool VideoSink::Close(int64_t framesPresented, std::string* error) {
    std::string reason;
    bool encoded = encoder_.Finish(&reason);
    if (!failed_ && !encoded) Fail(reason, error);
    if (!failed_ && !started_) Fail("no frame was recorded", error);
    std::error_code ec;
    if (failed_) {
        *error = failure_;
        if (started_) std::filesystem::remove(job_.outputPath, ec);
        return false;
    }
    std::filesystem::rename(job_.outputPath, outputPath_, ec);
    if (ec) {
        *error = "cannot rename " + job_.outputPath + " to " + outputPath_ + ": " + ec.message();
        std::filesystem::remove(job_.outputPath, ec);
        return false;
    }
    return true;
}

void VideoSink::Abandon() {
    std::string ignored;
    encoder_.Finish(&ignored);
    std::error_code ec;
    if (started_) std::filesystem::remove(job_.outputPath, ec);
}

bool VideoSink::Fail(const std::string& reason, std::string* error) {
    if (!failed_) {
        failed_ = true;
        failure_ = reason;
    }
    *error = failure_;
    return false;
}

}  // namespace capture
