// What one frame of a scene draws, taken from the show's objects after the
// frame: enough for a minimal GL program to draw the same thing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scene_bench {

// One run of triangles under one texture, matrix and blend.
struct Batch {
    std::string texture;   // file name beside the show
    float wvp[16] = {};    // D3DX layout: row-major, row vectors
    bool blended = false;  // the objects' blend (source alpha, destination x factor, alpha kept)
    float factor[4] = {1, 1, 1, 1};
    // Closed shapes: far sides first, then near sides (two culled passes), as
    // the show draws them. Flat ones are drawn once with culling off.
    bool closed = false;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

struct SceneContent {
    std::vector<float> vertices;  // x y z u v, triangle lists
    std::vector<Batch> batches;

    // Appends a batch; it joins the last one when only its vertex range differs.
    void Add(const Batch& batch, const std::vector<float>& batchVertices);
    uint32_t VertexCount() const { return static_cast<uint32_t>(vertices.size() / 5); }
};

}  // namespace scene_bench
