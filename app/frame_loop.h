// The frame loop and its two clocks, frameDelta and showTime.
#pragma once

// Run by InitializeWindow as its last step.
void PrepareClocks();
void RunFrameLoop();

// What the loop draws on every pass that finds the queue empty: DrawFrame
// unless a test puts something else in; null puts DrawFrame back.
using FrameFunction = void (*)();
void SetFrameFunction(FrameFunction frame);
