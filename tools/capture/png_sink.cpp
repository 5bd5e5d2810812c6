/*
 * Turns chosen show times into frame numbers and writes a PNG for each as its frame comes by. The
 * targets are worked through in order by one cursor, which moves on only once a picture is
 * written; whether a frame is wanted, whether the run is complete and whether closing succeeds all
 * follow from it.
 */
#include "png_sink.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "ffmpeg_args.h"
#include "frame_schedule.h"
#include "output_file.h"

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

std::string PngSink::PathFor(const Target& target) const {
    return (std::filesystem::path(directory_) / PngNameFor(target.time)).string();
}

bool PngSink::Claim(std::string* error) {
    if (!CanWriteIn(directory_, error)) return false;
    for (const Target& target : targets_) RemoveLeftIncomplete(PathFor(target));
    return true;
}

// Matches by equality, so frames must be offered in ascending order: one passed over would hold up
// its target and those after it.
bool PngSink::Wants(int64_t frame) const { return next_ < targets_.size() && targets_[next_].frame == frame; }

bool PngSink::Take(int64_t frame, int width, int height, std::vector<uint8_t>* rgba, std::string* error) {
    // Several times can fall on one frame (12.01 and 12.02 at 10 fps).
    while (Wants(frame)) {
        const Target& target = targets_[next_];
        const PictureJob job{width, height, outputWidth_, outputHeight_};
        const std::string path = PathFor(target);
        // ffmpeg only encodes: the capture writes the file, and so knows why a write fails.
        std::vector<uint8_t> png;
        if (!encoder_.Start(ffmpeg_, PngEncoderArgs(job), error, &png)) return false;
        // The cast comes first so that the byte count, four per pixel, is multiplied as size_t
        // rather than int.
        bool sent = encoder_.Write(rgba->data(), static_cast<size_t>(width) * height * 4);
        // Called even after a failed write, so that an error from the encoder itself is reported
        // ahead of the general one below.
        if (!encoder_.Finish(error)) return false;
        if (!sent || png.empty()) {
            *error = "ffmpeg gave no picture for " + path;
            return false;
        }
        // While the file is being written, writing_ lets AbandonNow find its incomplete name from
        // another thread or a signal handler.
        if (!WriteWholeFile(path, png.data(), png.size(), error, &writing_)) return false;
        char line[64];
        std::snprintf(line, sizeof line, ": frame %lld, show time %.3f s", static_cast<long long>(frame),
                      FrameTime(frame, fps_));
        written_.push_back(path + line);
        ++next_;
    }
    return true;
}

bool PngSink::Complete(int64_t framesPresented) const { return next_ == targets_.size(); }

bool PngSink::Close(int64_t framesPresented, std::string* error) {
    if (next_ == targets_.size()) return true;
    char text[160];
    // Frames count from 0, so after 50 frames the last one shown is 49; with none, time 0 is
    // given.
    std::snprintf(text, sizeof text, "the show ended at %.3f s (%lld frames), before the frame at %.3f s",
                  FrameTime(framesPresented > 0 ? framesPresented - 1 : 0, fps_),
                  static_cast<long long>(framesPresented), targets_[next_].time);
    *error = text;
    return false;
}

void PngSink::AbandonNow() {
    encoder_.Kill(true);
    if (const char* incomplete = writing_.load()) unlink(incomplete);
}

// A last target on frame 121 needs 122 frames, as frame 0 counts too.
int64_t PngSink::ExpectedFrames() const { return targets_.empty() ? 0 : targets_.back().frame + 1; }

}  // namespace capture
