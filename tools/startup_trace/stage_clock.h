// Time spent in each start-up stage of one run, on the monotonic clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace startup {

enum class Stage {
    SdlInit,     // SDL_InitSubSystem: X11 connection for video, the sound device for music
    SdlWindow,   // SDL_CreateWindow of a GL window: loads libGL and Mesa's driver
    SdlShow,     // SDL_ShowWindow: for a fullscreen window SDL waits up to 100 ms for a window manager
    Window,      // the rest of InitializeWindow: showing the window, its first events
    Context,     // SDL_GL_CreateContext, inside the device
    Device,      // D3D10CreateDeviceAndSwapChain without the context
    Direct3D,    // the rest of InitializeDirect3D: views, viewport, cameras
    Effects,     // every D3DX10CreateEffectFromFileW
    Textures,    // every D3DX10CreateShaderResourceViewFromFileW
    Music,       // the four FMOD calls: SDL audio, the stream
    Scene,       // the rest of InitializeScene: buffers, layouts, states
    FirstFrame,  // from the end of the start-up to the first frame presented and read back
    Count,
};

const char* StageName(Stage stage);

int64_t NowNs();

// Sums of the time spent inside each stage. Calls nest (the context inside the
// device, effects inside the scene): the outer stage subtracts the inner ones.
class StageClock {
public:
    static StageClock& Run();  // the clock of this process's run

    void Add(Stage stage, int64_t ns) { spent_[static_cast<int>(stage)] += ns; }
    int64_t Spent(Stage stage) const { return spent_[static_cast<int>(stage)]; }

    // One line for the parent: the main and first-present times, then each stage.
    std::string Report(int64_t mainNs, int64_t presentNs) const;

private:
    int64_t spent_[static_cast<int>(Stage::Count)] = {};
};

// A parsed report line.
struct RunTimes {
    int64_t mainNs = 0;
    int64_t presentNs = 0;
    std::vector<int64_t> stageNs;  // by Stage
};
bool ParseReport(const std::string& line, RunTimes* times);

// Times one call into `stage` and out of the enclosing stage.
class StageTimer {
public:
    StageTimer(Stage stage, Stage enclosing) : stage_(stage), enclosing_(enclosing), start_(NowNs()) {}
    explicit StageTimer(Stage stage) : StageTimer(stage, stage) {}
    ~StageTimer() {
        const int64_t spent = NowNs() - start_;
        StageClock::Run().Add(stage_, spent);
        if (enclosing_ != stage_) StageClock::Run().Add(enclosing_, -spent);
    }

private:
    Stage stage_;
    Stage enclosing_;
    int64_t start_;
};

}  // namespace startup
