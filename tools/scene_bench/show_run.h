// The measuring side inside the show: the show's own WinMain on the stepped
// clock, offscreen, with an observer at every Present that times the chosen
// windows (a glFinish per frame), keeps the device's counters and takes the
// frame after each window apart.
#pragma once

#include <string>
#include <vector>

#include "measurement.h"

namespace scene_bench {

// Runs the show from its own directory until the last window is done.
bool RunShow(const std::vector<FrameWindow>& windows, int fps, RunFigures* figures, std::string* error);

}  // namespace scene_bench
