#include "d3d10/render_size.h"

namespace d3d10gl {
namespace {

RenderSize& ToolChoice() {
    static RenderSize size;
    return size;
}

}  // namespace

void SetRenderSize(RenderSize size) { ToolChoice() = size; }

// Reading SHOW_RENDER_SIZE comes with the scaling itself.
RenderSize RequestedRenderSize() { return ToolChoice(); }

}  // namespace d3d10gl
