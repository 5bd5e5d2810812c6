#include "d3d10/fit_inside.h"

#include <cmath>
#include <cstdint>

namespace d3d10gl {

PixelRect FitInside(int sourceWidth, int sourceHeight, int destWidth, int destHeight) {
    PixelRect fit;
    if (sourceWidth <= 0 || sourceHeight <= 0 || destWidth <= 0 || destHeight <= 0) return fit;
    // Compare cross products so that exact fits stay exact.
    if (static_cast<int64_t>(destWidth) * sourceHeight <= static_cast<int64_t>(destHeight) * sourceWidth) {
        fit.width = destWidth;
        fit.height = static_cast<int>(std::lround(static_cast<double>(destWidth) * sourceHeight / sourceWidth));
    } else {
        fit.height = destHeight;
        fit.width = static_cast<int>(std::lround(static_cast<double>(destHeight) * sourceWidth / sourceHeight));
    }
    fit.x = (destWidth - fit.width) / 2;
    fit.y = (destHeight - fit.height) / 2;
    return fit;
}

bool FitCoversWindow(const PixelRect& fit, int windowWidth, int windowHeight) {
    return fit.x <= 0 && fit.y <= 0 && fit.x + fit.width >= windowWidth && fit.y + fit.height >= windowHeight;
}

std::vector<PixelSize> FilterSteps(int sourceWidth, int sourceHeight, int fitWidth, int fitHeight) {
    std::vector<PixelSize> steps;
    if (fitWidth <= 0 || fitHeight <= 0) return steps;
    PixelSize size{sourceWidth, sourceHeight};
    while (size.width > 2 * fitWidth || size.height > 2 * fitHeight) {
        // A side already within 2:1 stays: a picture drawn at another aspect
        // than the show's is halved along its long way only.
        if (size.width > 2 * fitWidth) size.width = (size.width + 1) / 2;
        if (size.height > 2 * fitHeight) size.height = (size.height + 1) / 2;
        steps.push_back(size);
    }
    // Between 1:1 and 2:1 a linear blit lands some pixels on one source pixel
    // and others between two: fine detail beats into bands. Drawn up to twice
    // the fit first (smooth), the last blit averages 2 x 2 everywhere.
    const auto between = [](int side, int fit) { return side > fit && side < 2 * fit; };
    if (between(size.width, fitWidth) || between(size.height, fitHeight)) {
        if (between(size.width, fitWidth)) size.width = 2 * fitWidth;
        if (between(size.height, fitHeight)) size.height = 2 * fitHeight;
        steps.push_back(size);
    }
    return steps;
}

}  // namespace d3d10gl
