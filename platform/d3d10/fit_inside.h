// Where Present puts the back buffer in the window: scaled to fit with its
// aspect kept, centred. Defined in swap_chain.cpp; tools that draw as Present
// does use it too.
#pragma once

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

}  // namespace d3d10gl
