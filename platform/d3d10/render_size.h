// The size the layer draws the show at. The show always asks for an 800 x 600
// back buffer; the layer may draw it with more (or fewer) pixels and keeps the
// show's own sizes in everything the show reads back.
#pragma once

namespace d3d10gl {

struct RenderSize {
    int width = 0;   // 0 x 0: the show's own size
    int height = 0;
};

// Set by a tool before the device is made; overrides SHOW_RENDER_SIZE.
// A zero size goes back to the environment's choice.
void SetRenderSize(RenderSize size);

// What a tool set, else SHOW_RENDER_SIZE ("native" or "WxH"), else 0 x 0.
RenderSize RequestedRenderSize();

}  // namespace d3d10gl
