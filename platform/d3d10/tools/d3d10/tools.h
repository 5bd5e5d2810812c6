// What tools and tests may use of the GL device beyond the show's headers,
// and every hook they may call. The headers included below are the device's
// own: the show links their code too (the effect layer's bridge, the render
// size, where Present puts the picture). The hooks declared here, frame
// read-back and the fixed program are built into platform_d3d10_tools, which
// only tools and tests link; the show links only the slots the hooks write
// (hook_slots.cpp), which stay empty in it.
#pragma once

#include <cstdint>
#include <vector>

#include "d3d10/d3d10.h"
#include "d3d10/fit_inside.h"
#include "d3d10/fixed_program.h"
#include "d3d10/frame_read_back.h"
#include "d3d10/gl_bridge.h"
#include "d3d10/render_size.h"

namespace d3d10gl {

// Reads the colour target of the bound render target view back, RGBA8, top row
// first, at the size it is drawn (the render size for the back buffer); false
// when there is none. Used by pixel tests and frame capture.
bool ReadBackBuffer(ID3D10Device* device, int* width, int* height, std::vector<uint8_t>* rgba);

// GL state was changed outside the device (raw GL in a benchmark): the next
// draw sets everything again. No effect on any other ID3D10Device.
void ForgetGlState(ID3D10Device* device);

// Called by every IDXGISwapChain::Present with the presenting device, after the
// frame is complete and before it is shown; the capture tool reads frames here.
using PresentObserver = void (*)(ID3D10Device* device, void* user);
void SetPresentObserver(PresentObserver observer, void* user);

// The window is never looked at (the capture's offscreen one): Present then
// hands the frame to its observer and leaves the window as it is, sparing the
// filtering into it, which costs as much as a third of a frame.
void SetWindowUnseen(bool unseen);

// GL errors seen since the process started; always 0 unless built with
// SHOW_GL_CHECKS. Tests of that build fail when it moves.
uint64_t GlErrorCount();

// The largest side a render size may have here (the device holds it to the
// same), asked of a GL context of its own, so a tool can check its size
// before the device is made; 0 when no GL context can be made.
int GlSizeLimit();

// Set by a tool before the device is made; overrides SHOW_RENDER_SIZE.
// A zero size goes back to the environment's choice.
void SetRenderSize(RenderSize size);

}  // namespace d3d10gl
