#include "app/release.h"

#include "objects/field_cube.h"
#include "objects/floor_quad.h"
#include "particles/finale_emitter.h"
#include "particles/particle_emitter.h"
#include "shared/demo_state.h"

namespace {

template <class Interface>
void ReleaseHandle(Interface* handle) {
    if (handle) handle->Release();
}

// The emitter's vertex buffer and store go; its other device objects stay
// until the process ends.
template <class Emitter>
void ReleaseEmitter(Emitter* emitter) {
    if (!emitter) return;
    ReleaseHandle(emitter->vertexBuffer);
    emitter->vertexBuffer = nullptr;
    delete[] emitter->particles;
    emitter->particles = nullptr;
}

}  // namespace

void ReleaseObjects() {
    if (DemoState.device) DemoState.device->ClearState();
    // The device goes before what was made from it: each of those holds its
    // own reference to the device.
    ReleaseHandle(DemoState.cubeVertexBuffer);
    ReleaseHandle(DemoState.inputLayout);
    ReleaseHandle(DemoState.effect);
    ReleaseHandle(DemoState.renderTargetView);
    ReleaseHandle(DemoState.swapChain);
    ReleaseHandle(DemoState.device);
    ReleaseHandle(DemoState.cubeTexture);

    if (DemoState.floorQuad) DemoState.floorQuad->Release();
    for (ParticleEmitter* emitter : DemoState.emitters) ReleaseEmitter(emitter);
    ReleaseEmitter(DemoState.finaleEmitter);
    for (FieldCube* cube : DemoState.cubeField)
        if (cube) cube->Release();
}
