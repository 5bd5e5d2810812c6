// main() reads the program's options, then hands over to the show's WinMain,
// as the Windows loader would.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fmod/music_control.h"
#include "program/options.h"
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
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    platform::ProgramOptions options;
    std::string error;
    if (!platform::ParseProgramOptions(args, [](const char* name) { return std::getenv(name); }, &options,
                                       &error)) {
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
