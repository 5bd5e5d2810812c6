// What the effect layer (platform/d3dx10) needs of the GL device beyond the
// public Direct3D 10 interface. Not for the show's code.
//
// An effect pass's Apply records its program, uniform block and textures on the
// device here; like every other binding they reach GL lazily, at the next draw,
// and only where they differ from what GL already holds. The effect layer's
// own GL objects are made here too: the device owns all of GL state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "d3d10/d3d10.h"
#include "d3d10/input_signature.h"

namespace d3d10gl {

// A linked GL program as the device built it for the effect layer. Uniform
// blocks and sampler uniforms have their binding points and units already.
struct ProgramBinding {
    uint32_t program = 0;                  // GL program name
    int32_t alphaToCoverageLocation = -1;  // float uniform: 1 when the bound blend state asks
                                           // for alpha-to-coverage, else 0; -1 if absent
    // GL ignores alpha-to-coverage on a single-sample target, while D3D gives
    // alpha 0 no coverage: programs discard alpha below 0.5 while it is 1.
    // Whether a shader may read the facing of its primitive; draws of such
    // programs keep their own culling and front face.
    bool readsFacing = true;
};

// What the device needs to build a program: the GLSL of both stages and the
// names the effect layer bound its blocks, samplers and inputs to.
struct ProgramRequest {
    const char* vertexGlsl = nullptr;
    const char* pixelGlsl = nullptr;
    std::vector<std::pair<std::string, uint32_t>> blocks;    // GLSL block name -> binding point
    std::vector<std::pair<std::string, uint32_t>> samplers;  // GLSL sampler uniform -> texture unit
    std::vector<std::string> attributes;                     // inputs whose locations are wanted
    const char* alphaToCoverageUniform = nullptr;
};

struct ProgramBuild {
    std::vector<std::string> compileErrors;   // one log per stage that did not compile
    std::string linkError;                    // the link log when linking failed
    std::vector<int32_t> attributeLocations;  // per requested attribute, -1 if absent
};

// A sampler object in Direct3D 10 terms (an fx SamplerState block).
enum class SamplerAddress { Wrap, Mirror, Clamp, Border, MirrorOnce };
enum class SamplerCompare { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
struct SamplerDesc {
    bool minLinear = true, magLinear = true, mipLinear = true;
    bool anisotropic = false;
    uint32_t maxAnisotropy = 16;
    bool comparison = false;
    SamplerCompare compare = SamplerCompare::Never;
    SamplerAddress address[3] = {SamplerAddress::Clamp, SamplerAddress::Clamp, SamplerAddress::Clamp};
    float mipLodBias = 0.0f, minLod = -1000.0f, maxLod = 1000.0f;
    float borderColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// GL calls and draws made by the device, counted since the last Present
// (ResetCounters clears them too). Read by tests and benchmarks; reading or
// clearing them first sends the draws still held for merging to GL.
struct GlCounters {
    uint64_t glCalls = 0;
    uint64_t draws = 0;         // GL draw calls (a glMultiDrawArrays is one)
    uint64_t stateChanges = 0;  // GL state calls made at draw time
    uint64_t bufferUploads = 0;
    uint64_t deviceDraws = 0;     // Draw and DrawIndexed calls that reached GL, merged or not
    uint64_t pairsMerged = 0;     // front-face pairs drawn as one draw without culling
    uint64_t uploadsSkipped = 0;  // uniform uploads of the bytes the buffer already held
};

class GlDevice {
public:
    virtual ~GlDevice() = default;

    // Makes the device's GL context current on this thread (it normally is).
    virtual void MakeCurrent() = 0;

    // Bindings recorded for the next draw.
    virtual void SetProgram(const ProgramBinding* program) = 0;  // null: none
    virtual void SetUniformBuffer(uint32_t bindingPoint, uint32_t glBuffer) = 0;
    virtual void SetTexture(uint32_t unit, ID3D10ShaderResourceView* view, uint32_t glSampler) = 0;

    // Writes `size` bytes into a GL uniform buffer without waiting for the GPU
    // (the storage is orphaned first). With merging on, bytes the buffer
    // already holds are not sent again.
    virtual void UploadUniformBuffer(uint32_t glBuffer, const void* data, size_t size) = 0;

    // GL objects of the effect layer, made and deleted through the device so
    // that its cache and bindings never name a deleted object. CreateProgram
    // returns false (and deletes what it made) when a stage does not compile
    // or the program does not link.
    virtual bool CreateProgram(const ProgramRequest& request, ProgramBinding* program, ProgramBuild* build) = 0;
    virtual void DeleteProgram(uint32_t program) = 0;
    virtual uint32_t CreateSampler(const SamplerDesc& desc) = 0;
    virtual void DeleteSampler(uint32_t sampler) = 0;
    virtual void CreateUniformBuffers(uint32_t count, uint32_t* buffers) = 0;
    virtual void DeleteUniformBuffers(uint32_t count, const uint32_t* buffers) = 0;

    virtual const GlCounters& Counters() const = 0;
    virtual void ResetCounters() = 0;

    // Draw merging: draws are held and sent to GL as late as possible, merged
    // where the pixels are the same. On unless SHOW_DRAW_MERGING=0 was set
    // when the device was made; switching sends what is held first.
    virtual void SetDrawMerging(bool on) = 0;
    virtual bool DrawMerging() const = 0;
    // Sends every held draw to GL (before GL is used behind the device's back).
    virtual void FlushDraws() = 0;
};

// The GL side of a device made by D3D10CreateDeviceAndSwapChain, or null for
// any other ID3D10Device (a test double).
GlDevice* AsGlDevice(ID3D10Device* device);

// The GL texture name behind a shader-resource view of this layer, or 0.
uint32_t GlTextureOf(ID3D10ShaderResourceView* view);

// A token that expires when `texture`, a texture of this layer, is destroyed,
// so a cache can point at it without keeping it alive; empty for any other.
std::weak_ptr<const void> TextureLiveness(ID3D10Texture2D* texture);

// Whether `texture` still belongs to `device`: a released device's textures
// name none, even when a new device gets the same address.
bool TextureBelongsTo(ID3D10Texture2D* texture, ID3D10Device* device);

}  // namespace d3d10gl
