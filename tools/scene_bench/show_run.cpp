#include "show_run.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>

#include "d3d10/gl_bridge.h"
#include "scene_snapshot.h"
#include "win32/platform_clock.h"
#include "win32/windows.h"

namespace scene_bench {
namespace {

using Clock = std::chrono::steady_clock;

char instanceMarker;  // any address serves as the instance handle

class WindowObserver {
public:
    WindowObserver(const std::vector<FrameWindow>& windows, int fps, RunFigures* figures)
        : windows_(windows), fps_(fps), figures_(figures) {
        figures_->windows.resize(windows.size());
        for (size_t i = 0; i < windows.size(); ++i) figures_->windows[i].showTime = windows[i].showTime;
    }

    static void OnPresent(ID3D10Device* device, void* user) { static_cast<WindowObserver*>(user)->Present(device); }

    bool Done() const { return next_ == windows_.size(); }
    const std::string& Failure() const { return failure_; }

private:
    void Present(ID3D10Device* device) {
        const int64_t frame = presented_++;
        if (frame == 0) figures_->renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        if (Done() || !failure_.empty()) return;
        const FrameWindow& w = windows_[next_];
        WindowFigures& fig = figures_->windows[next_];
        if (frame < w.WarmFrame()) return;
        if (frame < w.SampleFrame()) {
            glFinish();
            const Clock::time_point now = Clock::now();
            if (frame >= w.firstFrame) {
                fig.frameMs.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
                const d3d10gl::GlCounters& c = d3d10gl::AsGlDevice(device)->Counters();
                glCalls_.push_back(static_cast<double>(c.glCalls));
                draws_.push_back(static_cast<double>(c.draws));
                stateChanges_.push_back(static_cast<double>(c.stateChanges));
                uploads_.push_back(static_cast<double>(c.bufferUploads));
            }
            last_ = now;
            // The sample frame's fragments, from here to its own Present.
            if (frame + 1 == w.SampleFrame()) {
                if (query_ == 0) glGenQueries(1, &query_);
                glBeginQuery(GL_SAMPLES_PASSED, query_);
            }
            return;
        }
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 samples = 0;
        glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &samples);
        fig.fragments = samples;
        fig.glCalls = Median(glCalls_);
        fig.draws = Median(draws_);
        fig.stateChanges = Median(stateChanges_);
        fig.bufferUploads = Median(uploads_);
        glCalls_.clear();
        draws_.clear();
        stateChanges_.clear();
        uploads_.clear();
        if (!d3d10gl::ReadBackBuffer(device, &fig.width, &fig.height, &fig.picture)) {
            failure_ = "cannot read frame " + std::to_string(frame) + " back from the device";
        }
        fig.content = SnapshotScene(static_cast<double>(frame) / fps_);
        ++next_;
        // The show then ends the way it does when its window is closed.
        if (Done() || !failure_.empty()) PostQuitMessage(0);
    }

    const std::vector<FrameWindow>& windows_;
    int fps_;
    RunFigures* figures_;
    int64_t presented_ = 0;
    size_t next_ = 0;
    Clock::time_point last_;
    GLuint query_ = 0;
    std::vector<double> glCalls_, draws_, stateChanges_, uploads_;
    std::string failure_;
};

}  // namespace

bool RunShow(const std::vector<FrameWindow>& windows, int fps, RunFigures* figures, std::string* error) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    platform::UseSteppedClock(fps, 1);

    WindowObserver observer(windows, fps, figures);
    d3d10gl::SetPresentObserver(&WindowObserver::OnPresent, &observer);
    char commandLine[] = "";
    const int result = WinMain(reinterpret_cast<HINSTANCE>(&instanceMarker), nullptr, commandLine, SW_SHOWDEFAULT);
    d3d10gl::SetPresentObserver(nullptr, nullptr);
    if (!observer.Failure().empty()) {
        *error = observer.Failure();
        return false;
    }
    if (!observer.Done()) {
        *error = "the show ended (code " + std::to_string(result) + ") before the last window";
        return false;
    }
    return true;
}

}  // namespace scene_bench
