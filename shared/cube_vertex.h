// The shared cube: its vertex format, the 24 vertices and 36 indices of the
// cube from -1 to 1, and the input layout every cube is drawn with.
#pragma once

#include <cstdint>

#include "d3d10/d3d10.h"

struct CubeVertex {
    float position[3];
    float texCoord[2];
};
static_assert(sizeof(CubeVertex) == 20);

extern const CubeVertex cubeVertices[24];
extern const uint32_t cubeIndices[36];

// POSITION at byte 0 and TEXCOORD at byte 12 of CubeVertex, slot 0.
extern const D3D10_INPUT_ELEMENT_DESC cubeVertexLayout[2];
