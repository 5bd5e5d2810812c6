/*
 * Prints how far the capture is, with its speed and the time left. FrameDone decides when a line
 * is due, by wall clock on an interactive output and by show time otherwise, and Print builds it.
 * The first FrameDone only starts the clock.
 */
#include "progress_meter.h"

#include <string>

namespace capture {
namespace {

std::string Clock(double seconds) {
    // Rounds to the nearest second before splitting, so 59.6 gives "1:00" and not "0:60".
    long total = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

}  // namespace

ProgressMeter::ProgressMeter(FILE* out, bool interactive, int fps, int64_t expectedFrames)
    : out_(out), interactive_(interactive), fps_(fps), expectedFrames_(expectedFrames) {}

void ProgressMeter::FrameDone(int64_t framesDone) {
    auto now = std::chrono::steady_clock::now();
    if (!started_) {
        // Speed is measured from the first frame: start-up is not part of it.
        started_ = true;
        start_ = now;
        lastPrint_ = now;
        return;
    }
    if (interactive_) {
        if (now - lastPrint_ < std::chrono::milliseconds(250)) return;
        lastPrint_ = now;
        Print(framesDone, false);
        return;
    }
    // Whole tens of seconds of show time: at 60 fps the value becomes 1 at frame 600, and a line
    // is printed only when it grows.
    int64_t tenSeconds = framesDone / (10 * static_cast<int64_t>(fps_));
    if (tenSeconds > lastTenSeconds_) {
        lastTenSeconds_ = tenSeconds;
        Print(framesDone, false);
    }
}

void ProgressMeter::Finish(int64_t framesDone) {
    if (framesDone > 0) Print(framesDone, true);
}

void ProgressMeter::Print(int64_t framesDone, bool final) {
    double elapsed = started_ ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count() : 0;
    // The clock starts when the first frame is done, so that frame is left out: 61 frames after 2
    // s make 30 fps.
    double speed = elapsed > 0 ? (framesDone - 1) / elapsed : 0;
    char line[160];
    int n = std::snprintf(line, sizeof line, "frame %lld  show time %.2f s  %.1f fps",
                          static_cast<long long>(framesDone), static_cast<double>(framesDone) / fps_, speed);
    std::string text(line, n > 0 ? static_cast<size_t>(n) : 0);
    if (drawnWidth_ > 0) {
        text += "  drawn at " + std::to_string(drawnWidth_) + "x" + std::to_string(drawnHeight_);
    }
    if (final) {
        text += "  done in " + Clock(elapsed);
    } else if (expectedFrames_ > framesDone && speed > 0) {
        // With 900 frames expected, 300 done and 30 fps, 600 / 30 gives "0:20 left".
        text += "  " + Clock((expectedFrames_ - framesDone) / speed) + " left";
    }
    if (interactive_) {
        size_t length = text.size();
        if (length < lastLength_) text.append(lastLength_ - length, ' ');  // wipe the longer previous line
        // Keeps the length without the padding, so that the padding does not carry over to later
        // lines.
        lastLength_ = length;
        std::fprintf(out_, "\r%s%s", text.c_str(), final ? "\n" : "");
    } else {
        std::fprintf(out_, "%s\n", text.c_str());
    }
    std::fflush(out_);
}

}  // namespace capture
