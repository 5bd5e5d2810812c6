// Which frame shows which show time when the clock moves by one frame per
// present: frame k is drawn at exactly k / fps seconds.
#pragma once

#include <cstdint>
#include <string>

namespace capture {

double FrameTime(int64_t frame, int fps);

// The first frame whose show time is at or after `seconds` (seconds >= 0).
// Exact for times that are whole frames: 0.1 s at 30 fps is frame 3, not 4.
int64_t FirstFrameAtOrAfter(double seconds, int fps);

// File name of the picture taken for show time `seconds`: frame_012.000.png.
std::string PngNameFor(double seconds);

}  // namespace capture
