// The whole of DemoState as a started show would have it, on test doubles:
// the recording device, the shared cube, the three cameras at their start
// values and every scene object with device objects of its own. The clock is
// stepped (1000 counts a second) so that phase clocks read exact values.
#pragma once

#include <memory>
#include <vector>

#include "camera/camera.h"
#include "objects/field_cube.h"
#include "objects/floor_quad.h"
#include "particles/finale_emitter.h"
#include "particles/particle_emitter.h"
#include "shared/demo_state.h"
#include "show/timeline.h"
#include "tests/support/fake_drawable.h"
#include "win32/platform_clock.h"

namespace fakes {

// Builds a complete DemoState out of doubles and real scene objects, so that a test can run a
// frame or a release and then read what happened from one shared log. The constructor resets the
// global record, points it at members of the rig, and wires each scene object to a kit of device
// doubles of its own. DemoState borrows all of these pointers, and the destructor resets it before
// the members go. Because the record and the clock are global, two rigs must not be alive at once.
class SceneRig {
public:
    static constexpr UINT passes = 2;

    // The shared cube's 480 bytes hold 24 vertices at the 20-byte stride that the timeline test
    // expects.
    SceneRig() : device(&log), swapChain(&log), renderTarget(&log), depthStencil(&log), shared(&log, passes, 480) {
        platform::UseSteppedClock(1000, 0, 0);
        // Starts from a blank record, so nothing left by an earlier test, such as showFinished,
        // leaks into this one.
        DemoState = DemoStateRecord{};
        DemoState.device = &device;
        DemoState.swapChain = &swapChain;
        DemoState.renderTargetView = &renderTarget;
        DemoState.depthStencilView = &depthStencil;

        DemoState.effect = &shared.effect;
        DemoState.technique = &shared.effect.technique;
        DemoState.wvpVariable = &shared.effect.wvp;
        DemoState.diffuseMapVariable = &shared.effect.diffuseMap;
        DemoState.inputLayout = &shared.layout;
        DemoState.cubeVertexBuffer = &shared.vertexBuffer;
        DemoState.cubeIndexBuffer = &shared.indexBuffer;
        DemoState.cubeTexture = &shared.texture;
        DemoState.ccwFrontState = &shared.ccw;
        DemoState.cwFrontState = &shared.cw;

        for (Camera** c : {&DemoState.sceneOneCamera, &DemoState.sceneTwoCamera, &DemoState.sceneThreeCamera}) {
            // Each camera has its own heap allocation, so the raw pointers stored in DemoState
            // stay valid when the vector grows.
            cameras.push_back(std::make_unique<Camera>());
            *c = cameras.back().get();
        }
        for (Camera* c : {DemoState.sceneOneCamera, DemoState.sceneThreeCamera}) {
            c->eye = D3DXVECTOR3(0.0f, 0.0f, -11.0f);
            c->home = D3DXVECTOR3(0.0f, 0.0f, -15.0f);
            c->target = D3DXVECTOR3(0.0f, 0.0f, 15.0f);
            c->mode = 1;
        }
        DemoState.sceneTwoCamera->mode = 2;

        DemoState.floorQuad = &floor;
        floorKit = &Kit(3600);
        floorKit->WireInto(floor);
        for (int k = 0; k < 100; ++k) {
            cubeKits[k] = &Kit(480);
            cubeKits[k]->WireInto(cubes[k]);
            // All the cubes share the second scene's camera. The floor gets none here; the
            // timeline test checks that the scene hands it over.
            cubes[k].camera = DemoState.sceneTwoCamera;
            DemoState.cubeField[k] = &cubes[k];
        }
        for (int k = 0; k < 4; ++k) {
            emitters[k].kind = k + 1;
            emitters[k].Init();
            // Five vertices for each of 155 particles. The buffer size is fixed here while
            // vertexCapacity below follows the emitter's capacity, so a capacity above 155 would
            // claim more vertices than the buffer has.
            emitterKits[k] = &Kit(5 * 155 * sizeof(QuadVertex));
            emitterKits[k]->WireInto(emitters[k]);
            emitters[k].vertexCapacity = 5 * emitters[k].capacity;
            emitters[k].camera = DemoState.sceneOneCamera;
            DemoState.emitters[k] = &emitters[k];
        }
        finale.kind = 1;
        finale.Init();
        finaleKit = &Kit(5 * 1000 * sizeof(QuadVertex));
        finaleKit->WireInto(finale);
        finale.vertexCapacity = 5 * finale.capacity;
        finale.camera = DemoState.sceneThreeCamera;
        DemoState.finaleEmitter = &finale;
        // Drops anything logged during set-up, so that tests can rely on the first entry being
        // their own.
        log.Clear();
    }

    ~SceneRig() {
        // Emitters that went through ReleaseObjects() hold null here, and delete[] on null does
        // nothing.
        for (ParticleEmitter& e : emitters) delete[] e.particles;
        delete[] finale.particles;
        DemoState = DemoStateRecord{};
        platform::UseMonotonicClock();
    }

    // Runs one frame at show time t.
    void FrameAt(float t, float delta = 0.016f) {
        // Sets the time fields directly and leaves the stepped clock alone. A test that depends on
        // phase clocks must also call AdvanceSteppedClock().
        DemoState.showTime = t;
        DemoState.frameDelta = delta;
        DrawFrame();
    }

    // The pass objects of a drawable's effect that were applied since the log was cleared.
    size_t AppliedPassesOf(const FakeDrawable& drawable) const {
        // Passes are matched by address. Every kit has its own pass objects, so equal pass names
        // or indices in two kits cannot be confused. One frame of a cube gives 2 windings * 2
        // passes = 4.
        size_t n = 0;
        for (const Call& c : log.calls)
            if (c.op == "Apply")
                for (const auto& pass : drawable.effect.technique.passes)
                    if (c.object == pass.get()) ++n;
        return n;
    }

    // Declared before the doubles that keep a pointer to it, so it is destroyed after them.
    CallLog log;
    RecordingDevice device;
    FakeSwapChain swapChain;
    FakeRenderTargetView renderTarget;
    FakeDepthStencilView depthStencil;
    FakeDrawable shared;
    std::vector<std::unique_ptr<Camera>> cameras;
    FloorQuad floor;
    FieldCube cubes[100];
    ParticleEmitter emitters[4];
    FinaleEmitter finale;
    // The kit pointers here and below are borrowed from kits, which owns the objects.
    FakeDrawable* floorKit = nullptr;
    FakeDrawable* cubeKits[100] = {};
    FakeDrawable* emitterKits[4] = {};
    FakeDrawable* finaleKit = nullptr;

private:
    FakeDrawable& Kit(UINT vertexBytes) {
        // The vector may reallocate as kits are added, but each kit stays where it was allocated,
        // so the returned reference and the addresses wired into scene objects remain good.
        kits.push_back(std::make_unique<FakeDrawable>(&log, passes, vertexBytes));
        return *kits.back();
    }
    std::vector<std::unique_ptr<FakeDrawable>> kits;
};

}  // namespace fakes
