// The measuring side inside the show: the show's own WinMain on the stepped
// clock, offscreen, with an observer at every Present. In each window it times
// the show's frame (a glFinish per frame) and keeps the device's counters,
// then draws the same frame with the minimal program in a GL context of its
// own and times that: the two are measured side by side, frame by frame, so
// that a load that comes and goes on the machine touches both alike. The frame
// after each window is counted (fragments), read back and taken apart.
#pragma once

#include <string>
#include <vector>

#include "d3d10/tools.h"
#include "measurement.h"

namespace scene_bench {

// Runs the show from its own directory until the last window is done, both
// it and the minimal program drawing at `drawn`.
bool RunShow(const std::vector<FrameWindow>& windows, int fps, d3d10gl::RenderSize drawn, RunFigures* figures,
             std::string* error);

}  // namespace scene_bench
