/*
 * Turns the live objects in DemoState into a SceneContent for the scene that show time t falls in.
 * Helpers expand each object into plain triangle lists and pair them with its matrix, texture and
 * blend. Objects are read as they stand, so the call must come while they still hold the frame
 * that is wanted. Batches are added in drawing order, which blending depends on.
 */
#include "scene_snapshot.h"

#include <cstring>
#include <string>
#include <vector>

#include "objects/field_cube.h"
#include "objects/floor_quad.h"
#include "particles/finale_emitter.h"
#include "particles/particle_emitter.h"
#include "shared/cube_vertex.h"
#include "shared/demo_state.h"

namespace scene_bench {
namespace {

void PutVertex(std::vector<float>* v, float x, float y, float z, float s, float t) {
    v->insert(v->end(), {x, y, z, s, t});
}

// The emitters' squares (2 x 2 in the particle's plane) as two triangles each.
template <class Emitter>
std::vector<float> Squares(const Emitter& e) {
    std::vector<float> v;
    for (int32_t k = 0; k < e.count; ++k) {
        const Particle& p = e.particles[k];
        const float corners[4][5] = {{p.x - 1, p.y - 1, p.z, 0, 1},
                                     {p.x - 1, p.y + 1, p.z, 0, 0},
                                     {p.x + 1, p.y - 1, p.z, 1, 1},
                                     {p.x + 1, p.y + 1, p.z, 1, 0}};
        // Corners 1 and 2 form the shared diagonal, and both triangles wind the same way. Each
        // particle gives 6 vertices, or 30 floats.
        for (int c : {0, 1, 2, 2, 1, 3})
            PutVertex(&v, corners[c][0], corners[c][1], corners[c][2], corners[c][3], corners[c][4]);
    }
    return v;
}

// Indices are resolved here because the batches are drawn without an index buffer.
std::vector<float> Cube(const CubeVertex (&vertices)[24]) {
    std::vector<float> v;
    for (uint32_t index : cubeIndices) {
        const CubeVertex& c = vertices[index];
        PutVertex(&v, c.position[0], c.position[1], c.position[2], c.texCoord[0], c.texCoord[1]);
    }
    return v;
}

// A null factor keeps the batch's default of ones. The vertex range stays zero, as the vertices
// are handed to Add separately.
Batch Make(const char* texture, const D3DXMATRIX& wvp, bool blended, const float factor[4], bool closed) {
    Batch b;
    b.texture = texture;
    std::memcpy(b.wvp, &wvp, sizeof b.wvp);
    b.blended = blended;
    if (factor) std::memcpy(b.factor, factor, sizeof b.factor);
    b.closed = closed;
    return b;
}

constexpr float kAdditive[4] = {1, 1, 1, 1};
// Dims what lies beneath each square to three quarters: 0.8 becomes 0.6 before the square's own
// light is added.
constexpr float kFinale[4] = {0.75f, 0.75f, 0.75f, 1};

}  // namespace

// The bounds are strict, so exactly 0, 40, 80 or 120 gives an empty content, as does a time
// outside the show.
SceneContent SnapshotScene(double t) {
    SceneContent content;
    if (0 < t && t < 40) {
        for (const ParticleEmitter* e : DemoState.emitters) {
            const std::string texture = "f" + std::to_string(e->kind) + ".jpg";
            content.Add(Make(texture.c_str(), e->wvp, true, kAdditive, false), Squares(*e));
        }
        content.Add(Make("chinito.jpg", DemoState.wvpMatrix, false, nullptr, true), Cube(cubeVertices));
    } else if (40 < t && t < 80) {
        for (const FieldCube* cube : DemoState.cubeField) {
            CubeVertex moved[24];
            // The position goes into the vertices themselves, so each cube needs its own set,
            // built anew in every pass.
            FieldCube::BuildVertices(cube->position.x, cube->position.z, moved);
            content.Add(Make("w8.jpg", cube->wvp, false, nullptr, true), Cube(moved));
        }
        const FloorQuad& floor = *DemoState.floorQuad;
        const float e = floor.floorExtent;
        // With an extent of 49 the floor spans -50 to 50 at y = -1. The texture repeats 50 times
        // whatever the extent, so a larger floor stretches it.
        const float corners[4][5] = {{-1 - e, -1, -1 - e, 0, 50},
                                     {-1 - e, -1, e + 1, 0, 0},
                                     {e + 1, -1, -1 - e, 50, 50},
                                     {e + 1, -1, e + 1, 50, 0}};
        std::vector<float> v;
        for (int c : {0, 1, 2, 2, 1, 3})
            PutVertex(&v, corners[c][0], corners[c][1], corners[c][2], corners[c][3], corners[c][4]);
        content.Add(Make("c1.jpg", floor.wvp, true, FloorQuad::blendFactor, false), v);
    } else if (80 < t && t < 120) {
        const FinaleEmitter& e = *DemoState.finaleEmitter;
        content.Add(Make("sirius-5.jpg", e.wvp, true, kFinale, false), Squares(e));
    }
    return content;
}

}  // namespace scene_bench
