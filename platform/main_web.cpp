// main() in the browser: the page (web/show.js) has put the data files in the
// module's file system and passes its settings as arguments and variables;
// then the show's WinMain runs as on the desktop. Its loop never returns to
// the browser by itself: Present and the message boxes yield to it.
//
// Variables the page sets (from its URL, for tests):
//   SHOW_WEB_STEPPED_FPS=N  the stepped clock, one N-th of a second per present,
//                           as the capture tool runs the show
//   SHOW_WEB_PACE=timer     yield through a timer, not animation frames
//   SHOW_RENDER_SIZE=WxH    the canvas's size in device pixels, 4:3 (the device reads it)
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fmod/music_control.h"
#include "program/options.h"
#include "win32/platform_clock.h"
#include "win32/present_pacer.h"
#include "win32/viewer_controls.h"
#include "win32/windows.h"

namespace {
// Any address serves as the instance handle: nothing dereferences it.
char instanceMarker;

// The viewer's pause and mute reach the music, as on the desktop.
void FollowPlayback(bool paused, bool muted) {
    platform::PauseMusic(paused);
    platform::MuteMusic(muted);
}

// What the options ask of the layers under the show. The browser's display
// runs at its own rate: the cap (60 unless asked) keeps the cameras, which
// step per frame, from following it.
void Apply(const platform::ProgramOptions& options) {
    platform::CapPresents(options.fps);
    // The device reads (and bounds) the render size; a malformed variable was
    // warned about, and goes.
    if (options.renderSize.empty()) {
        unsetenv("SHOW_RENDER_SIZE");
    } else {
        setenv("SHOW_RENDER_SIZE", options.renderSize.c_str(), 1);
    }
}

void UseSteppedClockIfAsked() {
    const char* stepped = std::getenv("SHOW_WEB_STEPPED_FPS");
    if (!stepped || !*stepped) return;
    char* end = nullptr;
    const long fps = std::strtol(stepped, &end, 10);
    if (*end != '\0' || fps < 1 || fps > 240) {
        std::fprintf(stderr, "show: SHOW_WEB_STEPPED_FPS: '%s' is not a whole number from 1 to 240; ignored\n",
                     stepped);
        return;
    }
    platform::UseSteppedClock(fps, 1);
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    platform::ProgramOptions options;
    std::string error;
    if (!platform::ParseProgramOptions(
            args, [](const char* name) { return std::getenv(name); }, &options, &error)) {
        std::fprintf(stderr, "show: %s\n", error.c_str());
        return 2;
    }
    for (const std::string& warning : options.warnings) std::fprintf(stderr, "show: %s\n", warning.c_str());
    Apply(options);
    UseSteppedClockIfAsked();
    // Space pauses and M mutes in the page too; full screen stays the page's.
    platform::SetPlaybackListener(FollowPlayback);
    platform::UseViewerControls(true);

    std::string commandLine;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) commandLine += ' ';
        commandLine += args[i];
    }
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&instanceMarker);
    const int result = WinMain(instance, nullptr, commandLine.data(), SW_SHOWDEFAULT);
    // main was resumed by Asyncify long after the browser's call returned:
    // its return would reach nobody, so the page hears of the end here.
    emscripten_force_exit(result);
    return result;
}
