// The GL side that a device and every object made from it share: the context
// on the window, what GL holds, the framebuffers and vertex arrays, counters.
// Objects hold it by shared_ptr, so it outlives the device when they do.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "d3d10/d3d10.h"
#include "d3d10/framebuffer.h"
#include "d3d10/gl_state_cache.h"
#include "d3d10/render_scale.h"
#include "d3d10/vertex_arrays.h"

struct SDL_Window;

namespace d3d10gl {

class Texture2D;

// Asks SDL for the GL 3.3 core context the device draws with, for the next
// SDL_GL_CreateContext.
void RequestDeviceContext();

// The least of the current context's largest texture, renderbuffer and
// viewport sides: what a render size is held to.
int LargestSideOfCurrentContext(GlCounters* counters);

class GlContext {
public:
    // The build's GL context (gl_dialect.h) on the window of `hwnd`; null and a failing
    // *result when there is no such window or no such context.
    static std::shared_ptr<GlContext> Create(HWND hwnd, HRESULT* result);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Makes the context current; false once its window is gone, and then
    // nothing may call GL.
    bool Use();

    SDL_Window* Window() const { return window_; }
    uint64_t NewSerial() { return ++serial_; }

    // GL objects going away, with every cache that might still name them.
    void DeleteBuffer(GLuint buffer, uint64_t serial);
    void DeleteTexture(GLuint texture);
    void ForgetInputLayout(uint64_t serial);
    // Someone else changed GL state.
    void ForgetState();
    // A 1 x 1 texture of zeros, bound where no view is: Direct3D 10 samples an
    // empty slot as 0 in every channel, where GL's texture 0 gives alpha 1.
    // Made on first use; 0 when the context cannot be used.
    GLuint EmptyTexture();
    // An index buffer the device fills for one draw at a time (a GL without
    // multi-draws draws many vertex ranges as one indexed draw). Made on first use.
    GLuint RangeIndexBuffer();
    // Sends the device's held draws to GL: before GL objects they may read change
    // or go away.
    void FlushDraws() {
        if (glDevice_ != nullptr) glDevice_->FlushDraws();
    }

    // The device while it lives (not a reference): set by it, cleared as it goes.
    void AttachDevice(ID3D10Device* device, GlDevice* glDevice) {
        device_ = device;
        glDevice_ = glDevice;
    }
    ID3D10Device* OwnerDevice() const { return device_; }

    // The least of GL's largest texture, renderbuffer and viewport sides.
    int LargestSide();

    // Identical state descriptions share one object: `key` is the normalised
    // description's bytes. States remove themselves as they are freed.
    ID3D10DeviceChild* FindSharedState(const std::string& key) const;
    void AddSharedState(const std::string& key, ID3D10DeviceChild* state) { sharedStates_.emplace(key, state); }
    void RemoveSharedState(const std::string& key) { sharedStates_.erase(key); }

    // The context's parts, each keeping its own state behind its methods.
    GlCounters counters;
    GlStateCache cache{&counters};
    VertexArrayCache vertexArrays;
    Framebuffer drawTarget;    // the bound render targets
    Framebuffer colorScratch;  // clears, read-back and present of any colour view
    Framebuffer depthScratch;  // clears of any depth-stencil view
    // Set by the swap chain before it makes its back buffer.
    RenderScale renderScale;
    // The targets of the back buffer's size (render_scale.h), in the order
    // they were made: what a new render size re-allocates. Each adds and
    // removes itself.
    std::vector<Texture2D*> backBufferSized;

private:
    GlContext() = default;

    HWND hwnd_ = nullptr;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool windowGone_ = false;
    uint64_t serial_ = 0;
    ID3D10Device* device_ = nullptr;
    GlDevice* glDevice_ = nullptr;
    std::map<std::string, ID3D10DeviceChild*> sharedStates_;
    GLuint emptyTexture_ = 0;
    GLuint rangeIndexBuffer_ = 0;
};

}  // namespace d3d10gl
