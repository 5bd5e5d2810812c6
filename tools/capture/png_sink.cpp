/*
 * Turns the chosen show times into frame numbers and writes each wanted frame to its own PNG
 * through a separate ffmpeg run. `next_` walks the ascending targets and ties the methods
 * together: Wants compares against it, Take moves it on, and Complete and Close check whether it
 * has reached the end.
 */
#include "png_sink.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "ffmpeg_args.h"
#include "ffmpeg_process.h"
#include "frame_schedule.h"

namespace capture {

PngSink::PngSink(std::string ffmpeg, const std::vector<double>& times, int fps, int outputWidth, int outputHeight,
                 std::string directory)
    : ffmpeg_(std::move(ffmpeg)),
      fps_(fps),
      outputWidth_(outputWidth),
      outputHeight_(outputHeight),
      directory_(std::move(directory)) {
    for (double t : times) targets_.push_back({t, FirstFrameAtOrAfter(t, fps)});
}

bool PngSink::Wants(int64_t frame) const {
    return next_ < targets_.size() && targets_[next_].frame == frame;
}

bool PngSink::Take(int64_t frame, int width, int height, std::vector<uint8_t>* rgba, std::string* error) {
    // Several times can fall on one frame (12.01 and 12.02 at 10 fps).
    while (Wants(frame)) {
        const Target& target = targets_[next_];
        PictureJob job{width, height, outputWidth_, outputHeight_,
                       (std::filesystem::path(directory_) / PngNameFor(target.time)).string()};
        FfmpegProcess encoder;
        if (!encoder.Start(ffmpeg_, PngEncoderArgs(job), error)) return false;
        // The cast comes first so that the whole product is computed in size_t, not int.
        bool sent = encoder.Write(rgba->data(), static_cast<size_t>(width) * height * 4);
        // Finish comes before the look at `sent`, because ffmpeg's own reason says more than a
        // failed write. The message below is for an ffmpeg that exited with 0 without taking all
        // the bytes.
        if (!encoder.Finish(error)) return false;
        if (!sent) {
            *error = "ffmpeg stopped reading the frame for " + job.outputPath;
            return false;
        }
        char line[64];
        std::snprintf(line, sizeof line, ": frame %lld, show time %.3f s", static_cast<long long>(frame),
                      FrameTime(frame, fps_));
        written_.push_back(job.outputPath + line);
        // Moves on only after success, so a failed picture still counts as missing in Close.
        ++next_;
    }
    return true;
}

bool PngSink::Complete(int64_t framesPresented) const {
    return next_ == targets_.size();
}

bool PngSink::Close(int64_t framesPresented, std::string* error) {
    if (next_ == targets_.size()) return true;
    char text[160];
    // Frames count from 0: after 300 frames at 30 fps the last one shown is 299, at 9.967 s.
    std::snprintf(text, sizeof text, "the show ended at %.3f s (%lld frames), before the frame at %.3f s",
                  FrameTime(framesPresented > 0 ? framesPresented - 1 : 0, fps_),
                  static_cast<long long>(framesPresented), targets_[next_].time);
    *error = text;
    return false;
}

int64_t PngSink::ExpectedFrames() const {
    // The last target's frame number plus one, as frame 90 is the 91st.
    return targets_.empty() ? 0 : targets_.back().frame + 1;
}

}  // namespace capture
