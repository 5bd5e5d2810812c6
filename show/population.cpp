/*
 * Builds every object the show draws, keeps them in DemoState and starts the music. DemoState must
 * already hold the device and the three scene cameras, because PopulateScene hands those pointers
 * on to the objects. The first failure returns false at once, so later objects are not created and
 * the music does not start.
 */
#include "show/population.h"

#include "fmod/fmod.hpp"
#include "objects/field_cube.h"
#include "objects/floor_quad.h"
#include "particles/finale_emitter.h"
#include "particles/particle_emitter.h"
#include "render/shared_pipeline.h"
#include "shared/demo_state.h"

std::array<FieldSpot, 100> CubeFieldLayout() {
    std::array<FieldSpot, 100> spots{};
    int column = 0;
    int rowDepth = 0;
    for (FieldSpot& spot : spots) {
        // The test comes before the increment, so later rows begin at column 2: cube 11 gets x = 3
        // * (2 - 6) = -12 and z = 10. The last row is one short, and cube 99 stands at x = 12, z =
        // 90.
        if (column > 10) {
            rowDepth += 10;
            column = 1;
        }
        ++column;
        spot.x = static_cast<float>(3 * (column - 6));
        spot.z = static_cast<float>(rowDepth);
    }
    return spots;
}

void StartMusic() {
    // Results are not examined: audio never stops the show, a missing object
    // only skips the calls that would need it.
    FMOD::System* system = nullptr;
    FMOD_System_Create(&system);
    if (!system) return;
    system->init(100, FMOD_INIT_NORMAL, nullptr);
    FMOD::Sound* sound = nullptr;
    system->createStream("1.mp3", FMOD_DEFAULT, nullptr, &sound);
    if (!sound) return;
    FMOD::Channel* channel = nullptr;
    system->playSound(sound, nullptr, false, &channel);
}

bool PopulateScene() {
    DemoState.floorQuad = new FloorQuad();
    if (!DemoState.floorQuad->Init()) return false;

    const std::array<FieldSpot, 100> layout = CubeFieldLayout();
    for (int k = 0; k < 100; ++k) {
        FieldCube* cube = new FieldCube();
        cube->position.x = layout[k].x;
        cube->position.z = layout[k].z;
        // Stored before Init, so a cube whose Init fails can still be reached through DemoState.
        DemoState.cubeField[k] = cube;
        if (!cube->Init()) return false;
        cube->camera = DemoState.sceneTwoCamera;
    }

    for (int kind = 1; kind <= 4; ++kind) {
        ParticleEmitter* emitter = new ParticleEmitter();
        emitter->kind = kind;
        DemoState.emitters[kind - 1] = emitter;
        if (!emitter->Init() || !emitter->LoadResources(DemoState.device)) return false;
        emitter->camera = DemoState.sceneOneCamera;
    }

    FinaleEmitter* finale = new FinaleEmitter();
    finale->kind = 1;
    DemoState.finaleEmitter = finale;
    // LoadResources is skipped when Init fails, but the camera is set either way.
    const bool finaleReady = finale->Init() && finale->LoadResources(DemoState.device);
    finale->camera = DemoState.sceneThreeCamera;
    if (!finaleReady) return false;

    StartMusic();
    return true;
}

bool InitializeScene() {
    if (!CreateSharedPipeline()) return false;
    return PopulateScene();
}
