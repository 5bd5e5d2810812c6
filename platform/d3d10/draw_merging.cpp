// Draws held and merged. Three rules, each only where it gives the same
// fragments in the same order:
// - a front-face pair (the same four strip vertices drawn under "cull back,
//   front counter-clockwise" and then "cull back, front clockwise", or the
//   other way round, nothing else changed) is one draw without culling, when
//   the quad is provably flat and convex and the program reads no facing:
//   each triangle passes exactly one of the two culls, and the two cover
//   disjoint samples;
// - draws that differ only in their vertex range are one glMultiDrawArrays,
//   which draws the ranges in order as separate draws;
// - a uniform upload of the bytes a buffer already holds is skipped
//   (UploadUniformBuffer).
// Everything else draws as it would unmerged. Whatever can observe or change
// what held draws read sends them to GL first: Present, read-back, clears, Map
// and Unmap, uniform uploads, deletion of GL objects, the device's release.
#include <cstring>

#include "d3d10/desc_checks.h"
#include "d3d10/device.h"
#include "d3d10/flat_quad.h"

namespace d3d10gl {

namespace {

const GlRasterDesc& RasterOf(const DrawBindings& state) {
    return state.rasterizerState != nullptr ? state.rasterizerState->Gl() : DefaultGlRaster();
}

bool CullsBackFilled(const GlRasterDesc& raster) {
    return raster.cull && raster.cullFace == GL_BACK && !raster.wireframe;
}

// The four positions a strip draw from `start` reads, from the buffer's CPU copy.
bool ReadQuad(const DrawBindings& state, UINT start, float positions[4][3]) {
    const VertexAttrib* position = state.inputLayout != nullptr ? state.inputLayout->Position() : nullptr;
    if (position == nullptr || position->slot >= kVertexSlots) return false;
    const DrawBindings::VertexBinding& binding = state.vertexBuffers[position->slot];
    const uint8_t* bytes = binding.buffer != nullptr ? binding.buffer->CpuBytes() : nullptr;
    if (bytes == nullptr) return false;
    const uint64_t size = binding.buffer->ByteWidth();
    for (int v = 0; v < 4; ++v) {
        uint64_t at = binding.offset + (static_cast<uint64_t>(start) + v) * binding.stride + position->offset;
        if (at + sizeof positions[v] > size) return false;
        std::memcpy(positions[v], bytes + at, sizeof positions[v]);
    }
    return true;
}

}  // namespace

void Device::HoldDraw(UINT count, UINT start) {
    if (half_.active) {
        HeldHalf half = half_;
        half_.active = false;
        bool pair = EndsPair(bound_, count, start, half);
        if (pair) ++context_->counters.pairsMerged;
        AppendToRun(half.state, pair, half.start, half.count);
        half.state.Drop();
        if (pair) return;
    }
    if (StartsPair(bound_, count, start)) {
        half_ = {true, bound_, start, count};
        half_.state.Retain();
        return;
    }
    AppendToRun(bound_, false, start, count);
}

bool Device::StartsPair(const DrawBindings& state, UINT count, UINT start) const {
    if (count != 4 || state.topology != D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP || state.program.readsFacing ||
        !CullsBackFilled(RasterOf(state)))
        return false;
    float positions[4][3];
    return ReadQuad(state, start, positions) && IsFlatConvexStripQuad(positions);
}

bool Device::EndsPair(const DrawBindings& state, UINT count, UINT start, const HeldHalf& half) const {
    if (count != half.count || start != half.start || !state.SameExceptRasterizer(half.state)) return false;
    const GlRasterDesc& first = RasterOf(half.state);
    const GlRasterDesc& second = RasterOf(state);
    return CullsBackFilled(second) && second.frontFace != first.frontFace && second.depthClamp == first.depthClamp &&
           second.offset == first.offset && second.offsetFactor == first.offsetFactor &&
           second.offsetUnits == first.offsetUnits;
}

void Device::AppendToRun(const DrawBindings& state, bool cullOff, UINT start, UINT count) {
    if (!(run_.active && run_.cullOff == cullOff && run_.state == state)) {
        SubmitRun();
        run_.active = true;
        run_.state = state;
        run_.state.Retain();
        run_.cullOff = cullOff;
    }
    run_.firsts.push_back(static_cast<GLint>(start));
    run_.counts.push_back(static_cast<GLsizei>(count));
}

void Device::SubmitRun() {
    if (!run_.active) return;
    SubmitArrays(run_.state, run_.cullOff, run_.firsts.data(), run_.counts.data(), run_.firsts.size());
    run_.active = false;
    run_.firsts.clear();
    run_.counts.clear();
    DrawBindings held = run_.state;
    run_.state = DrawBindings{};
    held.Drop();
}

void Device::FlushDraws() {
    if (flushing_) return;
    flushing_ = true;
    if (half_.active) {
        HeldHalf half = half_;
        half_.active = false;
        AppendToRun(half.state, false, half.start, half.count);
        SubmitRun();
        half.state.Drop();
    }
    SubmitRun();
    flushing_ = false;
}

}  // namespace d3d10gl
