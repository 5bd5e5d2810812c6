// A size and a rectangle in pixels: the one pair of records the layer and its
// tools measure pictures, fits and viewports with.
#pragma once

namespace d3d10gl {

struct PixelSize {
    int width = 0;
    int height = 0;

    bool IsSet() const { return width > 0 && height > 0; }
    bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

}  // namespace d3d10gl
