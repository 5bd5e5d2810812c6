/*
 * Packs a frame's triangles into one vertex array and merges neighbouring batches of equal state,
 * so that a renderer can draw them in one go.
 */
#include "scene_content.h"

#include <cstring>

namespace scene_bench {
namespace {

// memcmp compares bits, so 0.0 and -0.0 count as different; that only keeps two batches apart.
bool SameState(const Batch& a, const Batch& b) {
    return a.texture == b.texture && std::memcmp(a.wvp, b.wvp, sizeof a.wvp) == 0 && a.blended == b.blended &&
           std::memcmp(a.factor, b.factor, sizeof a.factor) == 0 && a.closed == b.closed;
}

}  // namespace

void SceneContent::Add(const Batch& batch, const std::vector<float>& batchVertices) {
    const uint32_t first = VertexCount();
    const uint32_t count = static_cast<uint32_t>(batchVertices.size() / 5);
    // Whole vertices only: 32 floats give a count of 6, and 30 floats are copied.
    vertices.insert(vertices.end(), batchVertices.begin(), batchVertices.begin() + 5 * count);
    if (count == 0) return;
    if (!batches.empty() && SameState(batches.back(), batch) &&
        batches.back().firstVertex + batches.back().vertexCount == first) {
        batches.back().vertexCount += count;
        return;
    }
    Batch added = batch;
    added.firstVertex = first;
    added.vertexCount = count;
    batches.push_back(added);
}

}  // namespace scene_bench
