/*
 * Draws the scene of each window in `show` again with one MinimalRenderer and appends a
 * WindowFigures per scene to figures->windows. For a scene the order is load, one untimed frame,
 * the timed frames, then the fragment count and the picture. When creating or loading fails it
 * returns false at once, and figures already appended stay in place.
 */
#include "reference_run.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>

#include "minimal_renderer.h"

namespace scene_bench {

bool RunReference(const RunFigures& show, int frames, RunFigures* figures, std::string* error) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    MinimalRenderer renderer;
    if (!renderer.Create(error)) return false;
    figures->renderer = renderer.Renderer();
    figures->blitFragments = renderer.CountBlitFragments();
    using Clock = std::chrono::steady_clock;
    for (const WindowFigures& scene : show.windows) {
        WindowFigures fig;
        fig.showTime = scene.showTime;
        if (!renderer.Load(scene.content, error)) return false;
        // An untimed frame, so that work put off until a first draw stays out of the samples.
        renderer.DrawFrame(scene.content);
        glFinish();
        Clock::time_point last = Clock::now();
        for (int f = 0; f < frames; ++f) {
            // Reset in each pass, so the counts read after the loop are those of the last frame,
            // not a sum.
            renderer.ResetCounts();
            renderer.DrawFrame(scene.content);
            glFinish();
            const Clock::time_point now = Clock::now();
            fig.frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
        fig.glCalls = static_cast<double>(renderer.GlCalls());
        fig.draws = static_cast<double>(renderer.Draws());
        fig.fragments = renderer.CountFragments(scene.content);
        fig.picture = renderer.ReadPicture();
        fig.width = MinimalRenderer::kWidth;
        fig.height = MinimalRenderer::kHeight;
        figures->windows.push_back(std::move(fig));
    }
    if (glGetError() != GL_NO_ERROR) {
        *error = "the minimal program made a GL error";
        return false;
    }
    return true;
}

}  // namespace scene_bench
