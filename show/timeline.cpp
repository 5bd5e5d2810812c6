/*
 * Draws one frame of the show: DrawFrame clears the targets, lets the show time pick a scene, and
 * presents the result. Each scene steps its own emitters or camera and draws objects that
 * PopulateScene left in DemoState. The order of stepping, building matrices and drawing decides
 * which frame's matrices an object is drawn with.
 */
#include "show/timeline.h"

#include "camera/camera.h"
#include "objects/field_cube.h"
#include "objects/floor_quad.h"
#include "particles/finale_emitter.h"
#include "particles/particle_emitter.h"
#include "shared/cube_vertex.h"
#include "shared/demo_state.h"
#include "shared/drawable_setup.h"

namespace {

// The device keeps one set of input bindings, so the cube's are set again after other objects have
// drawn.
void BindSharedCube(ID3D10Device* device) {
    const UINT stride = sizeof(CubeVertex);
    const UINT offset = 0;
    device->IASetVertexBuffers(0, 1, &DemoState.cubeVertexBuffer, &stride, &offset);
    device->IASetIndexBuffer(DemoState.cubeIndexBuffer, DXGI_FORMAT_R32_UINT, 0);
    device->IASetInputLayout(DemoState.inputLayout);
    device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
}

}  // namespace

void StepEmitter(ParticleEmitter& emitter, float dt) {
    emitter.Cull();
    if (emitter.active) {
        emitter.spawnTimer += dt;
        // At a rate of 10 the period is 0.1 s, so a frame of 0.25 s still gives one spawn.
        if (emitter.spawnTimer > 1.0f / emitter.spawnRate) {
            // The part of the timer past the period is dropped on purpose: at
            // most one spawn per frame.
            emitter.spawnTimer = 0.0f;
            // With a capacity of 100, spawning stops at a count of 99. The timer has restarted
            // even when there is no room.
            if (emitter.count < emitter.capacity - 1) emitter.Spawn(emitter.origin);
        }
    }
    emitter.Advance(dt);
}

void StepFinaleEmitter(FinaleEmitter& emitter, float dt) {
    emitter.Cull();
    if (emitter.active) {
        // No period applies here: every active frame tries one spawn, so the spawn rate follows
        // the frame rate.
        emitter.spawnTimer = 0.0f;
        if (emitter.count < emitter.capacity - 1) emitter.Spawn(emitter.origin);
    }
    emitter.Advance(dt);
}

void RunFirstScene() {
    ID3D10Device* device = DemoState.device;
    for (ParticleEmitter* emitter : DemoState.emitters) StepEmitter(*emitter, DemoState.frameDelta);
    // Drawn with the camera's matrices of the previous frame.
    for (ParticleEmitter* emitter : DemoState.emitters) emitter->Draw(device);

    BindSharedCube(device);
    Camera& camera = *DemoState.sceneOneCamera;
    camera.Update();
    camera.BuildMatrices();
    DemoState.wvpMatrix = camera.ComputeWvp();
    // Effect variables reach the shaders at Apply, so both must be set before DrawBothSides.
    DemoState.wvpVariable->SetMatrix(DemoState.wvpMatrix);
    DemoState.diffuseMapVariable->SetResource(DemoState.cubeTexture);

    // The emitters left the default blend state bound: the cube is opaque.
    DrawBothSides(device, DemoState.technique, PassCount(DemoState.technique), DemoState.ccwFrontState,
                  DemoState.cwFrontState, [device] { device->DrawIndexed(36, 0, 0); });
}

void RunSecondScene() {
    Camera& camera = *DemoState.sceneTwoCamera;
    // Without this test the phase clock would be restarted on every frame.
    if (!camera.phaseClockRunning) camera.StartPhaseClock();
    camera.Update();
    camera.BuildMatrices();
    for (FieldCube* cube : DemoState.cubeField) {
        cube->Draw();
        // Runs once per cube, so moving it out of the loop would change how often the phase is
        // advanced.
        camera.AdvancePhase();
    }
    // PopulateScene gives the floor no camera, so it must get one before Draw.
    DemoState.floorQuad->camera = &camera;
    DemoState.floorQuad->Draw();
}

void RunThirdScene() {
    StepFinaleEmitter(*DemoState.finaleEmitter, DemoState.frameDelta);
    // The camera moves before the draw, so the finale emitter uses this frame's matrices.
    DemoState.sceneThreeCamera->UpdateFinale();
    DemoState.sceneThreeCamera->BuildMatrices();
    DemoState.finaleEmitter->Draw(DemoState.device);
}

void DrawFrame() {
    ID3D10Device* device = DemoState.device;
    const FLOAT black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device->ClearRenderTargetView(DemoState.renderTargetView, black);
    device->ClearDepthStencilView(DemoState.depthStencilView, D3D10_CLEAR_DEPTH | D3D10_CLEAR_STENCIL, 1.0f, 0);

    // One reading decides the whole frame; the window ends are excluded.
    const float t = DemoState.showTime;
    // At exactly 0, 40, 80 or 120 no scene runs and the cleared black frame is presented.
    if (0.0f < t && t < 40.0f) RunFirstScene();
    if (40.0f < t && t < 80.0f) RunSecondScene();
    if (80.0f < t && t < 120.0f) RunThirdScene();
    if (t > 120.0f) DemoState.showFinished = true;

    DemoState.swapChain->Present(0, 0);
}
