// The shared cube's buffers, the effect of the first scene and the two
// rasterizer states, all kept in DemoState.
#pragma once

bool CreateSharedPipeline();
