// The vertex format the floor and the emitters write, and its input layout.
#pragma once

#include <cstddef>

#include "d3d10/d3d10.h"

struct QuadVertex {
    float position[3];
    float colour[4];  // no input layout declares it: never reaches a shader
    float texCoord[2];
};
static_assert(sizeof(QuadVertex) == 36);
static_assert(offsetof(QuadVertex, texCoord) == 28);

// POSITION at byte 0 and TEXCOORD at byte 28 of QuadVertex, slot 0.
extern const D3D10_INPUT_ELEMENT_DESC quadVertexLayout[2];
