// The frame loop and its two clocks, frameDelta and showTime.
#pragma once

// Run by InitializeWindow as its last step.
void PrepareClocks();
void RunFrameLoop();
