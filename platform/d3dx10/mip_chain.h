// The full mip chain D3DX10 makes by default: every level down to 1 x 1, each
// half the size of the one above (rounded down), box-filtered from it.
#pragma once

#include <vector>

#include "d3dx10/jpeg_image.h"

namespace d3dx10 {

// Level 0 is `image` itself. Odd sizes weigh each source texel by the part of
// it a destination texel covers.
std::vector<RgbaImage> BuildMipChain(RgbaImage image);

// Levels a full chain of `width` x `height` has (1 for 1 x 1).
unsigned MipLevelCount(int width, int height);

}  // namespace d3dx10
