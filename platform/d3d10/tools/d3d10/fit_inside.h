// Where Present puts the back buffer in the window: scaled to fit with its
// aspect kept, centred, and how a larger picture is filtered down to it.
// Tools that draw as Present does use them too.
#pragma once

#include <vector>

#include "d3d10/pixel_rect.h"

namespace d3d10gl {

// The largest rectangle of the source's aspect that fits the destination, centred.
PixelRect FitInside(int sourceWidth, int sourceHeight, int destWidth, int destHeight);

// Whether a blit to `fit` writes every pixel of the window, leaving no bars.
bool FitCoversWindow(const PixelRect& fit, int windowWidth, int windowHeight);

// A linear blit reads two source pixels each way: one of more than 2:1 skips
// pixels, one between 1:1 and 2:1 weighs them unevenly, and exactly 2:1
// averages each 2 x 2 block. A picture larger than `fit` is therefore halved
// while it is more than twice as large, then drawn up to twice the fit where
// it is less, so that the last blit is 2:1 (or 1:1). These are the sizes it
// goes through before that last blit, in order: none for a picture of its
// fit's size, exactly twice it, or smaller.
std::vector<PixelSize> FilterSteps(int sourceWidth, int sourceHeight, int fitWidth, int fitHeight);

}  // namespace d3d10gl
