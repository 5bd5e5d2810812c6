/*
 * Compares sets of recorded bindings and holds the objects they point to. Retain and Drop walk the
 * same list through ForEachObject, so an unchanged set gives back exactly the private references
 * it took. Programs, samplers and uniform buffers are plain GL names here and carry no reference.
 */
#include "d3d10/draw_bindings.h"

#include <cstring>

namespace d3d10gl {

namespace {

// Passes null pointers on, so the callback must check. An object bound in two slots is visited
// twice, which stays balanced between Retain and Drop.
template <class F>
void ForEachObject(const DrawBindings& b, F&& f) {
    for (RenderTargetView* view : b.renderTargets) f(view);
    f(b.depthStencil);
    f(b.inputLayout);
    for (const DrawBindings::VertexBinding& vertex : b.vertexBuffers) f(vertex.buffer);
    f(b.indexBuffer);
    f(b.blendState);
    f(b.rasterizerState);
    for (const DrawBindings::TextureBinding& texture : b.textures) f(texture.view);
}

// Compares bytes, so 0.0 and -0.0 count as different.
bool SameViewport(const D3D10_VIEWPORT& a, const D3D10_VIEWPORT& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// A field added to the struct must be added here too, or sets that differ in it will compare
// equal.
bool DrawBindings::SameExceptRasterizer(const DrawBindings& o) const {
    return renderTargets == o.renderTargets && renderTargetCount == o.renderTargetCount &&
           depthStencil == o.depthStencil && SameViewport(viewport, o.viewport) && viewportCount == o.viewportCount &&
           inputLayout == o.inputLayout && vertexBuffers == o.vertexBuffers && indexBuffer == o.indexBuffer &&
           indexFormat == o.indexFormat && indexOffset == o.indexOffset && topology == o.topology &&
           blendState == o.blendState && blendFactor == o.blendFactor && sampleMask == o.sampleMask &&
           textures == o.textures && uniformBuffers == o.uniformBuffers && program.program == o.program.program &&
           program.alphaToCoverageLocation == o.program.alphaToCoverageLocation &&
           program.readsFacing == o.program.readsFacing && textureUnitsUsed == o.textureUnitsUsed &&
           uniformBindingsUsed == o.uniformBindingsUsed;
}

void DrawBindings::Retain() const {
    ForEachObject(*this, [](auto* object) {
        if (object != nullptr) object->AddRefPrivate();
    });
}

void DrawBindings::Drop() const {
    ForEachObject(*this, [](auto* object) {
        if (object != nullptr) object->ReleasePrivate();
    });
}

}  // namespace d3d10gl
