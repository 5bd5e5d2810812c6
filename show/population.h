// The third start-up stage: the shared pipeline, then every scene object,
// then the music.
#pragma once

#include <array>

// CreateSharedPipeline, then PopulateScene.
bool InitializeScene();
bool PopulateScene();

// Where cube k of the field stands: rows along x, 10 apart in z; the first
// row has 11 cubes from x = -15, every later one restarts at x = -12.
struct FieldSpot {
    float x;
    float z;
};
std::array<FieldSpot, 100> CubeFieldLayout();

// Streams "1.mp3" once. Silent, without a message, when anything is missing.
void StartMusic();
