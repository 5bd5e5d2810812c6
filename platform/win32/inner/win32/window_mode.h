// How the show's popup is shown: covering the display (the default) or, when
// the program's options ask for it, as a normal window of a given size.
#pragma once

namespace platform {

struct NormalWindowSize {
    int width = 0;  // 0 x 0: popups are made as asked
    int height = 0;
};

// From now on a popup becomes a normal, resizable window of this size and a
// display mode change leaves the display alone. A zero size goes back.
void UseNormalWindows(NormalWindowSize size);
NormalWindowSize NormalWindowRequest();

}  // namespace platform
