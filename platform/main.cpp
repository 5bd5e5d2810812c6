// main() reads the program's options, then hands over to the show's WinMain,
// as the Windows loader would.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fmod/music_control.h"
#include "fmod/music_start.h"
#include "program/options.h"
#include "win32/platform_clock.h"
#include "win32/present_pacer.h"
#include "win32/viewer_controls.h"
#include "win32/window_mode.h"
#include "win32/windows.h"

// The icon's pixels, compiled in from packaging/embed_icon.py's output.
extern const int kAppIconWidth;
extern const int kAppIconHeight;
extern const unsigned char kAppIconPixels[];

namespace {
// Any address serves as the instance handle: nothing dereferences it.
char instanceMarker;

// The viewer's pause and mute reach the music; the window's layer and the
// sound's do not know each other.
void FollowPlayback(bool paused, bool muted) {
    platform::PauseMusic(paused);
    platform::MuteMusic(muted);
}

// What the program is to the desktop, and the viewer's keys over its window.
void PresentTheProgram() {
    platform::UseAppIdentity("show", {kAppIconWidth, kAppIconHeight, kAppIconPixels});
    platform::SetPlaybackListener(FollowPlayback);
    platform::UseViewerControls(true);
}

// The frame rate of the captures: a later start steps to where they are.
constexpr int kStartFps = 60;

// The first frame of a 60 fps run at or after `seconds`: 0.1 s is frame 6,
// however 0.1 * 60 rounds.
int64_t FirstFrameAtOrAfter(double seconds) {
    int64_t frame = std::llround(seconds * kStartFps);
    while (frame > 0 && static_cast<double>(frame - 1) / kStartFps >= seconds) --frame;
    while (static_cast<double>(frame) / kStartFps < seconds) ++frame;
    return frame;
}

// What the options ask of the layers under the show.
void Apply(const platform::ProgramOptions& options) {
    if (options.windowed) platform::UseNormalWindows({options.windowWidth, options.windowHeight});
    platform::CapPresents(options.fps);
    // The device reads (and bounds) the render size where it makes the back
    // buffer; a malformed variable was warned about here, and goes.
    if (options.renderSize.empty()) {
        unsetenv("SHOW_RENDER_SIZE");
    } else {
        setenv("SHOW_RENDER_SIZE", options.renderSize.c_str(), 1);
    }
    // A later start: the frames before it are stepped through at the pace of
    // a capture, without drawing, so the show is where a 60 fps run would be;
    // then it plays live, and the music from the same moment.
    if (options.startSeconds > 0) {
        const int64_t frames = FirstFrameAtOrAfter(options.startSeconds);
        platform::HoldMusicFrom(static_cast<double>(frames) / kStartFps);
        platform::StartLiveAfterSteps(kStartFps, frames, platform::StartHeldMusic);
    }
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    platform::ProgramOptions options;
    std::string error;
    if (!platform::ParseProgramOptions(
            args, [](const char* name) { return std::getenv(name); }, &options, &error)) {
        std::fprintf(stderr, "show: %s\n\n%s", error.c_str(), platform::UsageText().c_str());
        return 2;
    }
    for (const std::string& warning : options.warnings) std::fprintf(stderr, "show: %s\n", warning.c_str());
    if (options.help) {
        std::fputs(platform::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(platform::VersionText().c_str(), stdout);
        return 0;
    }
    Apply(options);
    PresentTheProgram();

    std::string commandLine;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) commandLine += ' ';
        commandLine += args[i];
    }
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&instanceMarker);
    return WinMain(instance, nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
