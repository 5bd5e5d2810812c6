/*
 * Decides how large to draw, from a tool's choice or from SHOW_RENDER_SIZE. A size held by
 * RenderSizeChoice wins; otherwise the variable is parsed, and "native" is worked out from the
 * current display. Whatever cannot be used ends as 0 x 0, so callers need only test IsSet.
 */
#include "d3d10/render_size.h"

#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "d3d10/fit_inside.h"
#include "d3d10/hook_slots.h"

namespace d3d10gl {
namespace {

// The whole range must be one unsigned decimal number: an empty side, a sign, trailing characters
// as in "800px" and a value too big for int all fail.
bool ParseSide(const char* first, const char* last, int* side) {
    auto [end, ec] = std::from_chars(first, last, *side);
    return first != last && *first != '+' && *first != '-' && ec == std::errc() && end == last;
}

// The display the show's window is on; the first one before it has a window.
bool DisplaySize(int* width, int* height) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    int index = 0;
    // SDL gives a negative index when it cannot tell the display, which the check below turns into
    // a failure.
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) index = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode;
    if (index < 0 || SDL_GetDesktopDisplayMode(index, &mode) != 0) return false;
    *width = mode.w;
    *height = mode.h;
    return true;
}

}  // namespace

RenderSizeText ParseRenderSize(const std::string& text) {
    RenderSizeText parsed;
    if (text == "native") {
        parsed.valid = parsed.native = true;
        return parsed;
    }
    // Split at the first x only: "800x600x2" leaves "600x2" as the height, which ParseSide
    // refuses.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return parsed;
    int width = 0, height = 0;
    const char* begin = text.data();
    if (!ParseSide(begin, begin + x, &width) || !ParseSide(begin + x + 1, begin + text.size(), &height)) return parsed;
    // Even sides: the capture's encoder halves them for its colour planes.
    const auto good = [](int side) { return side > 0 && side <= kLargestRenderSide && side % 2 == 0; };
    if (!good(width) || !good(height)) return parsed;
    parsed.valid = true;
    parsed.size = {width, height};
    return parsed;
}

RenderSize NativeRenderSize(int displayWidth, int displayHeight) {
    const PixelRect fit = FitInside(4, 3, displayWidth, displayHeight);
    // Integer division drops the odd pixel: 1025 / 2 * 2 is 1024.
    RenderSize size{fit.width / 2 * 2, fit.height / 2 * 2};
    if (size.width > kLargestRenderSide || size.height > kLargestRenderSide) {
        // Fitted again rather than clamped side by side, which would lose the 4:3 shape: the limit
        // gives 16384 x 12288.
        const PixelRect capped = FitInside(4, 3, kLargestRenderSide, kLargestRenderSide);
        size = {capped.width / 2 * 2, capped.height / 2 * 2};
    }
    return size.IsSet() ? size : RenderSize{};
}

bool NativeRenderSizeAsked() {
    // An explicit size from a tool overrides the environment, even if that says "native".
    if (RenderSizeChoice().IsSet()) return false;
    const char* value = std::getenv("SHOW_RENDER_SIZE");
    return value != nullptr && ParseRenderSize(value).native;
}

RenderSize RequestedRenderSize() {
    if (RenderSizeChoice().IsSet()) return RenderSizeChoice();
    const char* value = std::getenv("SHOW_RENDER_SIZE");
    if (value == nullptr || *value == '\0') return {};
    const RenderSizeText parsed = ParseRenderSize(value);
    if (!parsed.valid) {
        // The show has no error path for a setting: it says so once and draws as it always has.
        static std::string warned;
        // Compared with the last value warned about, so repeated calls stay quiet but a changed
        // bad value is reported again.
        if (warned != value) {
            warned = value;
            std::fprintf(stderr,
                         "Direct3D: SHOW_RENDER_SIZE=%s is neither native nor an even WxH from 2x2 to %dx%d;"
                         " drawing at 800x600\n",
                         value, kLargestRenderSide, kLargestRenderSide);
        }
        return {};
    }
    if (!parsed.native) return parsed.size;
    int width = 0, height = 0;
    // Asked on each call, so the answer can change once the window exists or moves to another
    // display.
    return DisplaySize(&width, &height) ? NativeRenderSize(width, height) : RenderSize{};
}

}  // namespace d3d10gl
