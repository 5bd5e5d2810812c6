/*
 * Names the start-up stages, reads the clock and carries one run's sums between processes as a
 * line of text. Report writes the figures and ParseReport reads them back, so both must keep the
 * same order: main time, present time, then one sum per Stage.
 */
#include "stage_clock.h"

#include <time.h>

#include <sstream>

namespace startup {

const char* StageName(Stage stage) {
    switch (stage) {
        case Stage::SdlInit:
            return "SDL video and audio init";
        case Stage::SdlWindow:
            return "SDL GL window";
        case Stage::SdlShow:
            return "SDL show fullscreen window";
        case Stage::Window:
            return "window, other";
        case Stage::Context:
            return "GL context";
        case Stage::Device:
            return "device";
        case Stage::Direct3D:
            return "views, cameras";
        case Stage::Effects:
            return "effects";
        case Stage::Textures:
            return "textures";
        case Stage::Music:
            return "music";
        case Stage::Scene:
            return "scene objects";
        case Stage::FirstFrame:
            return "first frame";
        case Stage::Count:
            break;
    }
    return "?";
}

int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened before multiplying, since a 32-bit tv_sec would overflow already at 3 s.
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

StageClock& StageClock::Run() {
    static StageClock clock;
    return clock;
}

std::string StageClock::Report(int64_t mainNs, int64_t presentNs) const {
    std::ostringstream line;
    line << mainNs << ' ' << presentNs;
    for (int64_t spent : spent_) line << ' ' << spent;
    line << '\n';
    return line.str();
}

bool ParseReport(const std::string& line, RunTimes* times) {
    std::istringstream in(line);
    // Filled aside and copied only when every figure was read, so times is untouched on failure;
    // an empty line or one with too few figures returns false.
    RunTimes parsed;
    if (!(in >> parsed.mainNs >> parsed.presentNs)) return false;
    parsed.stageNs.resize(static_cast<size_t>(Stage::Count));
    for (int64_t& spent : parsed.stageNs)
        if (!(in >> spent)) return false;
    *times = parsed;
    return true;
}

}  // namespace startup
