// The minimal GL program's side: each window's scene drawn `frames` times
// with a glFinish per frame, timed like the show's frames.
#pragma once

#include <string>

#include "measurement.h"

namespace scene_bench {

// `show` holds the scenes (one per window); `figures` gets the reference's.
bool RunReference(const RunFigures& show, int frames, RunFigures* figures, std::string* error);

}  // namespace scene_bench
