/*
 * Runs the show through its WinMain and measures it from inside a callback at each Present.
 * WindowObserver walks the windows in order: it warms up a minimal renderer on a window's first
 * frame, times the show and the renderer alternately, then samples one frame for fragments and
 * pixels. The two draw in separate GL contexts, so each step switches to the renderer and back
 * before the show goes on. After the last window, or on a failure, the observer posts a quit
 * message, which lets WinMain return to RunShow.
 */
#include "show_run.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "d3d10/tools.h"
#include "minimal_renderer.h"
#include "scene_snapshot.h"
#include "win32/platform_clock.h"
#include "win32/windows.h"

namespace scene_bench {
namespace {

using Clock = std::chrono::steady_clock;

char instanceMarker;  // any address serves as the instance handle

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Present picks the step from the frame number. If a window warms at frame 100 and samples at 104,
// frame 100 goes to Warm, 101 to 103 go to Time and 104 to Sample. Warm needs an exact match, so
// windows must be in order, each warming after the one before it was sampled.
class WindowObserver {
public:
    // The windows are kept by reference and the figures by pointer, so both must outlive the
    // observer.
    WindowObserver(const std::vector<FrameWindow>& windows, int fps, d3d10gl::RenderSize drawn, RunFigures* figures)
        : windows_(windows), fps_(fps), drawn_(drawn), figures_(figures) {
        figures_->windows.resize(windows.size());
        figures_->reference.resize(windows.size());
        for (size_t i = 0; i < windows.size(); ++i) {
            figures_->windows[i].showTime = figures_->reference[i].showTime = windows[i].showTime;
        }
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
        if (frame < w.WarmFrame()) return;
        // GL calls may only queue work; the clock is read after the queue has drained so that the
        // frame's time includes its drawing.
        glFinish();
        const Clock::time_point shown = Clock::now();
        const SceneContent content = SnapshotScene(static_cast<double>(frame) / fps_);
        if (frame == w.WarmFrame()) {
            Warm(device, content);
        } else if (frame < w.SampleFrame()) {
            Time(device, frame, shown, content);
        } else {
            Sample(device, frame, content);
        }
        if (!failure_.empty()) {
            reference_.reset();
            BackToShow(device);
            PostQuitMessage(0);
        }
    }

    // Textures and shaders of the window's scene, and one frame of it, outside the timing.
    void Warm(ID3D10Device* device, const SceneContent& content) {
        // Created at the first warm-up, not in the constructor, because the show's window and
        // context exist only once WinMain is running.
        if (!reference_) {
            // The limit blits to a window the size of the show's, as Present does.
            int width = 0, height = 0;
            SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
            reference_ = std::make_unique<MinimalRenderer>();
            if (!reference_->Create(width, height, drawn_.width, drawn_.height, &failure_)) return;
            figures_->blitFragments = reference_->CountBlitFragments();
        }
        if (!reference_->MakeCurrent() || !reference_->Load(content, &failure_)) return;
        reference_->DrawFrame(content);
        // Drains the warm-up's work before the clock starts, or the first timed frame would pay
        // for it.
        glFinish();
        BackToShow(device);
        last_ = Clock::now();
    }

    void Time(ID3D10Device* device, int64_t frame, Clock::time_point shown, const SceneContent& content) {
        WindowFigures& fig = figures_->windows[next_];
        // The stamps form a chain: with last_ at 100.0 ms, shown at 103.5 and the minimal frame
        // finished at 105.0, the show gets 3.5 and the minimal frame 1.5, and the next show frame
        // counts from 105.0.
        fig.frameMs.push_back(Ms(last_, shown));
        const d3d10gl::GlCounters& c = d3d10gl::AsGlDevice(device)->Counters();
        glCalls_.push_back(static_cast<double>(c.glCalls));
        draws_.push_back(static_cast<double>(c.draws));
        stateChanges_.push_back(static_cast<double>(c.stateChanges));
        uploads_.push_back(static_cast<double>(c.bufferUploads));

        // The same frame, the fewest calls.
        WindowFigures& ref = figures_->reference[next_];
        if (!reference_->MakeCurrent()) failure_ = "cannot switch to the minimal program's context";
        if (!failure_.empty()) return;
        reference_->ResetCounts();
        reference_->DrawFrame(content);
        glFinish();
        last_ = Clock::now();
        ref.frameMs.push_back(Ms(shown, last_));
        ref.glCalls = static_cast<double>(reference_->GlCalls());
        ref.draws = static_cast<double>(reference_->Draws());
        BackToShow(device);
        // The sample frame's fragments, from here to its own Present.
        if (frame + 1 == windows_[next_].SampleFrame()) {
            // Query objects are not shared between GL contexts, so the query is made and begun
            // after the switch back to the show; Sample ends it there before switching away. Its
            // name is reused for later windows.
            if (query_ == 0) glGenQueries(1, &query_);
            glBeginQuery(GL_SAMPLES_PASSED, query_);
        }
    }

    void Sample(ID3D10Device* device, int64_t frame, const SceneContent& content) {
        WindowFigures& fig = figures_->windows[next_];
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 samples = 0;
        glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &samples);
        fig.fragments = samples;
        fig.glCalls = Median(glCalls_);
        fig.draws = Median(draws_);
        fig.stateChanges = Median(stateChanges_);
        fig.bufferUploads = Median(uploads_);
        // Emptied so that the next window's medians start from its own frames.
        glCalls_.clear();
        draws_.clear();
        stateChanges_.clear();
        uploads_.clear();
        if (!d3d10gl::ReadBackBuffer(device, &fig.width, &fig.height, &fig.picture)) {
            failure_ = "cannot read frame " + std::to_string(frame) + " back from the device";
            return;
        }
        fig.content = content;

        WindowFigures& ref = figures_->reference[next_];
        if (!reference_->MakeCurrent()) {
            failure_ = "cannot switch to the minimal program's context";
            return;
        }
        ref.fragments = reference_->CountFragments(content);
        ref.picture = reference_->ReadPicture();
        ref.width = reference_->Width();
        ref.height = reference_->Height();
        // GL keeps its error flag per context, so this must be read before BackToShow.
        if (glGetError() != GL_NO_ERROR) failure_ = "the minimal program made a GL error";
        BackToShow(device);
        ++next_;
        if (Done()) {
            // Gone before the show takes SDL down; the show then ends the way
            // it does when its window is closed.
            reference_.reset();
            BackToShow(device);
            PostQuitMessage(0);
        }
    }

    void BackToShow(ID3D10Device* device) { d3d10gl::AsGlDevice(device)->MakeCurrent(); }

    const std::vector<FrameWindow>& windows_;
    int fps_;
    d3d10gl::RenderSize drawn_;
    RunFigures* figures_;
    std::unique_ptr<MinimalRenderer> reference_;
    int64_t presented_ = 0;
    size_t next_ = 0;
    Clock::time_point last_;
    GLuint query_ = 0;
    std::vector<double> glCalls_, draws_, stateChanges_, uploads_;
    std::string failure_;
};

}  // namespace

bool RunShow(const std::vector<FrameWindow>& windows, int fps, d3d10gl::RenderSize drawn, RunFigures* figures,
             std::string* error) {
    // SDL reads these when it initialises inside WinMain, so they must be set before it.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Present computes the show time as frame / fps, which relies on this stepped clock: at 60
    // fps, frame 90 is 1.5 s.
    platform::UseSteppedClock(fps, 1);
    d3d10gl::SetRenderSize(drawn);

    bool ok = true;
    {
        WindowObserver observer(windows, fps, drawn, figures);
        d3d10gl::SetPresentObserver(&WindowObserver::OnPresent, &observer);
        char commandLine[] = "";
        const int result = WinMain(reinterpret_cast<HINSTANCE>(&instanceMarker), nullptr, commandLine, SW_SHOWDEFAULT);
        // The observer lives in this block, so the callback is removed before it is destroyed.
        d3d10gl::SetPresentObserver(nullptr, nullptr);
        if (!observer.Failure().empty()) {
            *error = observer.Failure();
            ok = false;
        } else if (!observer.Done()) {
            *error = "the show ended (code " + std::to_string(result) + ") before the last window";
            ok = false;
        }
    }
    return ok;
}

}  // namespace scene_bench
