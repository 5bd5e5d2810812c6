/*
 * Makes a GL context on an existing SDL window and looks after the GL objects tied to it. Create
 * requests the attributes, makes the context, checks it, and only then sets its state and builds
 * its framebuffers. Later GL work goes through Use, which makes the context current or reports
 * that its window is gone. Deletion keeps one order: send the held draws, drop the name from the
 * caches, then delete the object in GL.
 */
#include "d3d10/gl_context.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>

#include "d3d10/gl_dialect.h"
#include "win32/sdl_window.h"

namespace d3d10gl {

namespace {

// llvmpipe allocates the bins of every frame from the heap and frees them when
// the frame is drawn. With glibc's default, sliding thresholds that memory can
// go back to the kernel each frame and be faulted in again: measured, over half
// of the show's own thread in the field of cubes. Fixed thresholds keep it.
void KeepFreedHeapForReuse() {
    // The static's initialiser runs on the first call only, so later contexts leave these
    // process-wide settings alone.
    static const bool once = [] {
        // Requests under 32 MiB (32 << 20 bytes) stay on the heap instead of getting a mapping of
        // their own, and the heap's top is given back only when more than 256 MiB of it is free.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        return true;
    }();
    (void)once;
}

}  // namespace

void RequestDeviceContext() { dialect::RequestContext(); }

// With sides of 16384, 8192 and 32768 x 32768 the result is 8192. The zeros remain if a query
// fails, which makes the result 0.
int LargestSideOfCurrentContext(GlCounters* counters) {
    GLint texture = 0, renderbuffer = 0, viewport[2] = {0, 0};
    GL_CALL(counters, glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture));
    GL_CALL(counters, glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer));
    GL_CALL(counters, glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport));
    return std::min({texture, renderbuffer, viewport[0], viewport[1]});
}

std::shared_ptr<GlContext> GlContext::Create(HWND hwnd, HRESULT* result) {
    SDL_Window* window = platform::SdlWindowFromHwnd(hwnd);
    if (window == nullptr) {
        *result = DXGI_ERROR_INVALID_CALL;
        return nullptr;
    }
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) {
        std::fprintf(stderr, "Direct3D: the window was not made for OpenGL\n");
        *result = DXGI_ERROR_UNSUPPORTED;
        return nullptr;
    }
    RequestDeviceContext();
    KeepFreedHeapForReuse();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        std::fprintf(stderr, "Direct3D: no %s context: %s\n", dialect::Name(), SDL_GetError());
        *result = DXGI_ERROR_UNSUPPORTED;
        return nullptr;
    }
    std::string why;
    // SDL_GL_CreateContext has left the new context current, which the version and extension
    // queries need.
    if (!dialect::CheckContext(&why)) {
        std::fprintf(stderr, "Direct3D: %s\n", why.c_str());
        SDL_GL_DeleteContext(context);
        *result = DXGI_ERROR_UNSUPPORTED;
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);

    // The constructor is private, so std::make_shared cannot reach it. Once context_ is set, the
    // destructor owns the SDL context.
    std::shared_ptr<GlContext> gl(new GlContext);
    gl->hwnd_ = hwnd;
    gl->window_ = window;
    gl->context_ = context;
    // This comes before any cached state is applied: on ES it records the extensions that CapEnum
    // looks up.
    dialect::SetUpContext(&gl->counters);
    gl->cache.ApplyFixedState();
    gl->drawTarget.Create(gl->cache);
    gl->colorScratch.Create(gl->cache);
    gl->depthScratch.Create(gl->cache);
    // Drops the set-up calls from the counts. The struct is assigned in place, so the cache's
    // pointer to it stays valid.
    gl->counters = {};
    *result = S_OK;
    return gl;
}

// The two lazily made names are 0 if they were never needed. When the window is gone the single
// deletes are skipped, but the context itself is deleted either way.
GlContext::~GlContext() {
    if (Use()) {
        if (emptyTexture_ != 0) GL_CALL(&counters, glDeleteTextures(1, &emptyTexture_));
        if (rangeIndexBuffer_ != 0) GL_CALL(&counters, glDeleteBuffers(1, &rangeIndexBuffer_));
        vertexArrays.DestroyAll(cache);
        drawTarget.Destroy(cache);
        colorScratch.Destroy(cache);
        depthScratch.Destroy(cache);
    }
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

// The common case is one comparison. Otherwise the window is looked up again before window_ is
// handed to SDL, as that pointer dangles once the window is destroyed. windowGone_ makes a loss
// permanent, even if the handle later names another window.
bool GlContext::Use() {
    if (SDL_GL_GetCurrentContext() == context_) return true;
    if (windowGone_) return false;
    // SDL drops the current context when its window is destroyed, so only
    // this slower path needs to ask whether the window still exists.
    if (platform::SdlWindowFromHwnd(hwnd_) != window_) {
        windowGone_ = true;
        return false;
    }
    return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

// Held draws may still read the buffer, so they go first. The caches forget the name before GL
// frees it, because GL may give the same name to the next buffer, which would then be taken for
// one already bound.
void GlContext::DeleteBuffer(GLuint buffer, uint64_t serial) {
    FlushDraws();
    if (!Use()) return;
    vertexArrays.ForgetSerial(cache, serial);
    vertexArrays.ForgetElementBuffer(buffer);
    cache.ForgetBuffer(buffer);
    GL_CALL(&counters, glDeleteBuffers(1, &buffer));
}

void GlContext::DeleteTexture(GLuint texture) {
    FlushDraws();
    if (!Use()) return;
    cache.ForgetTexture(texture);
    drawTarget.ForgetTexture(texture);
    colorScratch.ForgetTexture(texture);
    depthScratch.ForgetTexture(texture);
    GL_CALL(&counters, glDeleteTextures(1, &texture));
}

GLuint GlContext::EmptyTexture() {
    if (emptyTexture_ != 0 || !Use()) return emptyTexture_;
    GL_CALL(&counters, glGenTextures(1, &emptyTexture_));
    cache.BindTextureForUpload(emptyTexture_);
    // Level 0 is the only level this texture has.
    GL_CALL(&counters, glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0));
    const uint8_t zero[4] = {0, 0, 0, 0};
    GL_CALL(&counters, glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, zero));
    return emptyTexture_;
}

GLuint GlContext::RangeIndexBuffer() {
    if (rangeIndexBuffer_ != 0 || !Use()) return rangeIndexBuffer_;
    GL_CALL(&counters, glGenBuffers(1, &rangeIndexBuffer_));
    // WebGL: a buffer is an index buffer only if it was first bound as one.
    cache.BindVertexArray(0);
    // The index-buffer binding is part of the bound vertex array. With array 0 bound, no cached
    // array has its index buffer replaced.
    GL_CALL(&counters, glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, rangeIndexBuffer_));
    return rangeIndexBuffer_;
}

void GlContext::ForgetInputLayout(uint64_t serial) {
    FlushDraws();
    if (!Use()) return;
    vertexArrays.ForgetSerial(cache, serial);
}

// Returns a plain pointer and adds no reference; null means that no state with this key is
// registered.
ID3D10DeviceChild* GlContext::FindSharedState(const std::string& key) const {
    auto found = sharedStates_.find(key);
    return found != sharedStates_.end() ? found->second : nullptr;
}

int GlContext::LargestSide() { return Use() ? LargestSideOfCurrentContext(&counters) : 0; }

// The record is emptied first. Otherwise ApplyFixedState would compare with stale values and could
// skip the very calls that restore the state.
void GlContext::ForgetState() {
    cache.Forget();
    vertexArrays.ForgetElementBuffers();
    if (Use()) cache.ApplyFixedState();
}

}  // namespace d3d10gl
