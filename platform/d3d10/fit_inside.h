// Where Present puts the back buffer in the window: scaled to fit with its
// aspect kept, centred, and how a larger picture is filtered down to it.
// Defined in swap_chain.cpp and present_filter.cpp; tools that draw as
// Present does use them too.
#pragma once

#include <vector>

namespace d3d10gl {

struct FitRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest rectangle of the source's aspect that fits the destination, centred.
FitRect FitInside(int sourceWidth, int sourceHeight, int destWidth, int destHeight);

// Whether a blit to `fit` writes every pixel of the window, leaving no bars.
bool FitCoversWindow(const FitRect& fit, int windowWidth, int windowHeight);

// A linear blit reads two source pixels each way: one of more than 2:1 skips
// pixels, and exactly 2:1 averages each 2 x 2 block. A picture more than
// twice the size of `fit` is therefore halved until one linear blit of at
// most 2:1 is left. These are the sizes it is halved to, in order: none for
// a picture at most twice the size of its fit.
struct PictureSize {
    int width = 0;
    int height = 0;
};
std::vector<PictureSize> HalvingSteps(int sourceWidth, int sourceHeight, int fitWidth, int fitHeight);

}  // namespace d3d10gl
