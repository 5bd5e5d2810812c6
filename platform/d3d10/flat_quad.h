// The geometric half of proving that a front-face pair can be one draw: four
// strip vertices that lie in one plane and make a convex quad. Seen through
// any projection (w > 0 after clipping), the strip's two triangles then lie on
// either side of their shared edge: they wind the same way, and no sample is
// covered by both, so the order in which they are drawn does not matter.
#pragma once

namespace d3d10gl {

// `positions` holds x, y, z of the four vertices in strip order. True only
// when the plane is provably exact: all four share one coordinate bit for bit,
// and both triangles' windings in that plane are non-zero with one sign, as
// told by an orientation test with its rounding error bounded.
bool IsFlatConvexStripQuad(const float positions[4][3]);

}  // namespace d3d10gl
