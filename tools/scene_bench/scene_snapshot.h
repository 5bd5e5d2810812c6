// Takes the scene the show has just drawn apart from the show's own objects.
#pragma once

#include "scene_content.h"

namespace scene_bench {

// The content of the frame drawn at `showTime`, read from DemoState after
// DrawFrame; empty outside the three scenes.
SceneContent SnapshotScene(double showTime);

}  // namespace scene_bench
