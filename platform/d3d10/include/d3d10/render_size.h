// The size the layer draws the show at. The show always asks for an 800 x 600
// back buffer; the layer may draw it with more (or fewer) pixels and keeps the
// show's own sizes in everything the show reads back.
#pragma once

#include <string>

#include "d3d10/pixel_rect.h"

namespace d3d10gl {

// 0 x 0: the show's own size.
using RenderSize = PixelSize;

// Any side above this is refused whatever GL allows.
constexpr int kLargestRenderSide = 16384;

// What a tool set (SetRenderSize in tools.h), else SHOW_RENDER_SIZE ("native" or "WxH"), else 0 x 0. A
// malformed value is warned about once on stderr and reads as 0 x 0.
// "native" needs SDL's video to be up; without it, it reads as 0 x 0 too.
RenderSize RequestedRenderSize();

// True when the size asked for is "native" (by a tool, or SHOW_RENDER_SIZE).
bool NativeRenderSizeAsked();

// How a SHOW_RENDER_SIZE value reads.
struct RenderSizeText {
    bool valid = false;
    bool native = false;  // "native": the largest 4:3 area of the display
    RenderSize size;      // for "WxH": even sides from 2 to kLargestRenderSide
};
RenderSizeText ParseRenderSize(const std::string& text);

// The largest 4:3 area with even sides inside a display: 1440 x 1080 in 1920 x 1080.
RenderSize NativeRenderSize(int displayWidth, int displayHeight);

}  // namespace d3d10gl
