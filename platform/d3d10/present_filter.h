// How Present draws the back buffer into the window: fitted with the show's
// aspect, centred on black, rows flipped (the window's row 0 is its bottom).
// A picture larger than its fit goes through FilterSteps first, so that every
// pixel of it counts alike at any ratio.
#pragma once

#include <vector>

#include "d3d10/fit_inside.h"
#include "d3d10/framebuffer.h"

namespace d3d10gl {

class GlContext;

class PresentFilter {
public:
    // Draws `source` (GL sides `width` x `height`) to `fit` in the window's
    // framebuffer of `windowWidth` x `windowHeight`; false when GL will not.
    bool Draw(GlContext& context, GLuint source, int width, int height, const PixelRect& fit, int windowWidth,
              int windowHeight);
    // Frees the halving steps' textures; the context must still be usable.
    void Destroy(GlContext& context);

private:
    struct Step {
        PixelSize size;
        GLuint texture = 0;
        Framebuffer framebuffer;
    };
    // One texture and framebuffer per step, of its size.
    void Prepare(GlContext& context, const std::vector<PixelSize>& sizes);

    std::vector<Step> steps_;
};

}  // namespace d3d10gl
