// From the show's back-buffer size to the size the layer draws at: the back
// buffer, the targets of its size and the viewports on them are scaled, and
// everything the show reads back keeps its own numbers.
#pragma once

#include "d3d10/d3d10.h"
#include "d3d10/render_size.h"

namespace d3d10gl {

class RenderScale {
public:
    RenderScale() = default;
    // No scaling where `drawn` is not set.
    RenderScale(int showWidth, int showHeight, RenderSize drawn);

    bool Scales() const { return scales_; }
    int ShowWidth() const { return showWidth_; }
    int ShowHeight() const { return showHeight_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // A texture of the back buffer's size that is drawn into is drawn at the render size.
    bool ScalesTexture(const D3D10_TEXTURE2D_DESC& desc) const;
    // Such a texture, scaled or not: one whose GL size follows the render size when it changes.
    bool FollowsBackBuffer(const D3D10_TEXTURE2D_DESC& desc) const;
    // Both edges of the rectangle are scaled, so that rectangles side by side stay side by side.
    PixelRect Scale(int x, int y, int width, int height) const;

private:
    bool scales_ = false;
    int showWidth_ = 0, showHeight_ = 0;
    int width_ = 0, height_ = 0;
};

// The render size a swap chain of `show` size gets, within GL's limits
// `glLimit` (the least of its texture, renderbuffer and viewport sides): the
// requested size, or 0 x 0 for the show's own. A size above the limit is
// warned about on stderr.
RenderSize ChooseRenderSize(RenderSize requested, int showWidth, int showHeight, int glLimit);

}  // namespace d3d10gl
