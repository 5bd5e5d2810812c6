// What tools and tests may use of the GL device beyond the show's headers:
// the effect layer's bridge, the render size, frame read-back, a fixed program
// and the hooks below. The show links none of it; the hooks and the read-back
// are built into platform_d3d10_tools, which only tools and tests link.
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

}  // namespace d3d10gl
