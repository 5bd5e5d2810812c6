// show-sim-checksum: the show's own WinMain on a 60 fps stepped clock,
// printing the simulation's checksum at frames 600, 3000 and 6000 (frame 0
// is the first presented); the show then plays on to its own end at 120 s
// unless --frames-only asks to stop after the last checksum. Built for the desktop (offscreen, no
// sound) and for the browser (show-check.js, run by the page with
// ?program=show-check), so that a test can compare the two.
#include <SDL.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "d3d10/tools.h"
#include "sim_checksum.h"
#include "win32/platform_clock.h"
#include "win32/windows.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

constexpr int kFps = 60;
constexpr int64_t kFrames[] = {600, 3000, 6000};
constexpr int64_t kLastFrame = 6000;
bool stopAfterLast = false;

char instanceMarker;  // any address serves as the instance handle
int64_t presented = 0;

void End() {
    std::fflush(stdout);
#ifdef __EMSCRIPTEN__
    emscripten_force_exit(0);
#else
    std::_Exit(0);
#endif
}

void OnPresent(ID3D10Device*, void*) {
    for (int64_t frame : kFrames)
        if (presented == frame)
            std::printf("simulation checksum frame %" PRId64 ": %016" PRIx64 " (cameras %016" PRIx64
                        ", emitters %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 ")\n",
                        frame, simcheck::SimulationChecksum(), simcheck::CameraChecksum(), simcheck::EmitterChecksum(0),
                        simcheck::EmitterChecksum(1), simcheck::EmitterChecksum(2), simcheck::EmitterChecksum(3),
                        simcheck::EmitterChecksum(4));
    if (presented == kLastFrame && stopAfterLast) End();
    ++presented;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--frames-only") {
            stopAfterLast = true;
        } else {
            std::fprintf(stderr, "usage: show-sim-checksum [--frames-only]\n");
            return 2;
        }
    }
#ifndef __EMSCRIPTEN__
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The simulation does not depend on how many pixels are drawn.
    d3d10gl::SetRenderSize({160, 120});
    d3d10gl::SetWindowUnseen(true);
#endif
    platform::UseSteppedClock(kFps, 1);
    d3d10gl::SetPresentObserver(&OnPresent, nullptr);
    char commandLine[] = "";
    const int result = WinMain(reinterpret_cast<HINSTANCE>(&instanceMarker), nullptr, commandLine, SW_SHOWDEFAULT);
    std::printf("simulation checksum: the show ended by itself after %" PRId64 " frames\n", presented);
    std::fflush(stdout);
#ifdef __EMSCRIPTEN__
    // Resumed by Asyncify: only an exit reaches the page.
    emscripten_force_exit(result);
#endif
    return result;
}
