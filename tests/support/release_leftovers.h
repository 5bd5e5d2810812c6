// What ReleaseObjects leaves to the end of the process on purpose: the show
// never frees it, but a test must, or the leak check could not tell it from a
// real leak. Header-only: a folder with .cpp files would become a test program.
#pragma once

#include <initializer_list>

#include "camera/camera.h"
#include "objects/field_cube.h"
#include "objects/floor_quad.h"
#include "particles/finale_emitter.h"
#include "particles/particle_emitter.h"
#include "shared/demo_state.h"

namespace showtest {

inline void ReleaseHandles(std::initializer_list<IUnknown*> handles) {
    for (IUnknown* h : handles)
        if (h) h->Release();
}

template <class Emitter>
void DeleteEmitter(Emitter* e) {
    if (!e) return;
    ReleaseHandles({e->effect, e->inputLayout, e->textureView, e->blendState, e->ccwFrontState, e->cwFrontState});
    delete e;
}

// Call after ReleaseObjects.
inline void ReleaseWhatReleaseObjectsLeaves() {
    ReleaseHandles({DemoState.depthStencilView, DemoState.depthStencilBuffer, DemoState.cubeIndexBuffer,
                    DemoState.ccwFrontState, DemoState.cwFrontState});
    if (FloorQuad* floor = DemoState.floorQuad) {
        ReleaseHandles({floor->ccwFrontState, floor->cwFrontState});
        delete floor;
    }
    for (FieldCube* cube : DemoState.cubeField) {
        if (!cube) continue;
        ReleaseHandles({cube->ccwFrontState, cube->cwFrontState});
        delete cube;
    }
    for (ParticleEmitter* e : DemoState.emitters) DeleteEmitter(e);
    DeleteEmitter(DemoState.finaleEmitter);
    delete DemoState.sceneOneCamera;
    delete DemoState.sceneTwoCamera;
    delete DemoState.sceneThreeCamera;
}

}  // namespace showtest
