// What the effect layer (platform/d3dx10) needs of the GL device beyond the
// public Direct3D 10 interface. Not for the show's code.
//
// An effect pass's Apply records its program, uniform block and textures on the
// device here; like every other binding they reach GL lazily, at the next draw,
// and only where they differ from what GL already holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "d3d10/d3d10.h"

namespace d3d10gl {

// A linked GL program as the effect layer built it. Uniform blocks and sampler
// uniforms have already been given their binding points and units
// (glUniformBlockBinding, glUniform1i) when it was linked.
struct ProgramBinding {
    uint32_t program = 0;                // GL program name
    int32_t alphaToCoverageLocation = -1;  // float uniform: 1 when the bound blend state asks
                                           // for alpha-to-coverage, else 0; -1 if absent
    // GL ignores alpha-to-coverage on a single-sample target, while D3D gives
    // alpha 0 no coverage: programs discard alpha below 0.5 while it is 1.
};

// GL calls and draws made by the device, counted since the last Present
// (ResetCounters clears them too). Read by tests and benchmarks.
struct GlCounters {
    uint64_t glCalls = 0;
    uint64_t draws = 0;
    uint64_t stateChanges = 0;  // GL state calls made at draw time
    uint64_t bufferUploads = 0;
};

class GlDevice {
public:
    virtual ~GlDevice() = default;

    // Makes the device's GL context current on this thread (it normally is).
    virtual void MakeCurrent() = 0;

    // Bindings recorded for the next draw.
    virtual void SetProgram(const ProgramBinding* program) = 0;      // null: none
    virtual void SetUniformBuffer(uint32_t bindingPoint, uint32_t glBuffer) = 0;
    virtual void SetTexture(uint32_t unit, ID3D10ShaderResourceView* view, uint32_t glSampler) = 0;

    // Writes `size` bytes into a GL uniform buffer without waiting for the GPU
    // (the storage is orphaned first).
    virtual void UploadUniformBuffer(uint32_t glBuffer, const void* data, size_t size) = 0;

    virtual const GlCounters& Counters() const = 0;
    virtual void ResetCounters() = 0;

    // GL state was changed outside the device (for example glUseProgram and
    // glUniform1i while linking): the next draw sets everything again.
    virtual void ForgetGlState() = 0;
};

// The GL side of a device made by D3D10CreateDeviceAndSwapChain, or null for
// any other ID3D10Device (a test double).
GlDevice* AsGlDevice(ID3D10Device* device);

// The GL texture name behind a shader-resource view of this layer, or 0.
uint32_t GlTextureOf(ID3D10ShaderResourceView* view);

// Reads the colour target of the bound render target view back, RGBA8, top row
// first; false when there is none. Used by pixel tests and frame capture.
bool ReadBackBuffer(ID3D10Device* device, int* width, int* height, std::vector<uint8_t>* rgba);

// GL errors seen since the process started; always 0 unless built with
// SHOW_GL_CHECKS. Tests of that build fail when it moves.
uint64_t GlErrorCount();

}  // namespace d3d10gl

namespace d3d10gl {

// Called by every IDXGISwapChain::Present with the presenting device, after the
// frame is complete and before it is shown; the capture tool reads frames here.
using PresentObserver = void (*)(ID3D10Device* device, void* user);
void SetPresentObserver(PresentObserver observer, void* user);

}  // namespace d3d10gl
