// The shared cube, the effect of the first scene and the two rasterizer states.
#pragma once

#include <cstdint>

struct CubeVertex {
    float position[3];
    float texCoord[2];
};
static_assert(sizeof(CubeVertex) == 20);

extern const CubeVertex cubeVertices[24];
extern const uint32_t cubeIndices[36];

bool CreateSharedPipeline();
// CreateSharedPipeline, then PopulateScene.
bool InitializeScene();
