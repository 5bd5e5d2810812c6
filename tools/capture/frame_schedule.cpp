#include "frame_schedule.h"

#include <cmath>
#include <cstdio>

namespace capture {

double FrameTime(int64_t frame, int fps) { return static_cast<double>(frame) / fps; }

int64_t FirstFrameAtOrAfter(double seconds, int fps) {
    // seconds * fps can land a hair above a whole number (0.1 * 30); both k / fps
    // and the parsed time are the double nearest the same value, so compare those.
    int64_t k = static_cast<int64_t>(std::ceil(seconds * fps));
    if (k < 0) k = 0;
    while (k > 0 && FrameTime(k - 1, fps) >= seconds) --k;
    while (FrameTime(k, fps) < seconds) ++k;
    return k;
}

std::string PngNameFor(double seconds) {
    char name[64];
    std::snprintf(name, sizeof name, "frame_%07.3f.png", seconds);
    return name;
}

}  // namespace capture
