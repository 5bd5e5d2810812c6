/*
 * Maps sizes and rectangles from the show's back buffer to the pixels really drawn.
 * ChooseRenderSize settles the size first, and a RenderScale built from it then answers which
 * textures follow that size and where a rectangle lands.
 */
#include "d3d10/render_scale.h"

#include <cmath>
#include <cstdio>

namespace d3d10gl {

RenderScale::RenderScale(int showWidth, int showHeight, RenderSize drawn)
    : showWidth_(showWidth), showHeight_(showHeight), width_(showWidth), height_(showHeight) {
    // Without a usable size the drawn size stays the show's own and scales_ stays false, which
    // also keeps Scale from dividing by zero.
    if (!drawn.IsSet() || showWidth <= 0 || showHeight <= 0) return;
    width_ = drawn.width;
    height_ = drawn.height;
    scales_ = width_ != showWidth_ || height_ != showHeight_;
}

bool RenderScale::ScalesTexture(const D3D10_TEXTURE2D_DESC& desc) const { return scales_ && FollowsBackBuffer(desc); }

bool RenderScale::FollowsBackBuffer(const D3D10_TEXTURE2D_DESC& desc) const {
    // Size alone is not enough: a texture of the same size that is only sampled keeps its own
    // pixels.
    return showWidth_ > 0 && desc.Width == static_cast<UINT>(showWidth_) &&
           desc.Height == static_cast<UINT>(showHeight_) &&
           (desc.BindFlags & (D3D10_BIND_RENDER_TARGET | D3D10_BIND_DEPTH_STENCIL)) != 0;
}

PixelRect RenderScale::Scale(int x, int y, int width, int height) const {
    if (!scales_) return {x, y, width, height};
    const double sx = static_cast<double>(width_) / showWidth_;
    const double sy = static_cast<double>(height_) / showHeight_;
    const auto edge = [](double value, double scale) { return static_cast<int>(std::lround(value * scale)); };
    PixelRect rect;
    rect.x = edge(x, sx);
    rect.y = edge(y, sy);
    // The far edge is rounded, not the width. At 800 to 1000 (1.25), x 1 and width 1 become edges
    // 1 and 3, so width 2; the neighbour at x 2 starts at 3, with no gap.
    rect.width = edge(static_cast<double>(x) + width, sx) - rect.x;
    rect.height = edge(static_cast<double>(y) + height, sy) - rect.y;
    return rect;
}

RenderSize ChooseRenderSize(RenderSize requested, int showWidth, int showHeight, int glLimit) {
    if (!requested.IsSet() || (requested.width == showWidth && requested.height == showHeight)) return {};
    if (requested.width > glLimit || requested.height > glLimit) {
        std::fprintf(stderr,
                     "Direct3D: a render size of %dx%d is above this OpenGL's largest side, %d;"
                     " drawing at %dx%d\n",
                     requested.width, requested.height, glLimit, showWidth, showHeight);
        return {};
    }
    return requested;
}

}  // namespace d3d10gl
