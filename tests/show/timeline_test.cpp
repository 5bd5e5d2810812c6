// DrawFrame and the three scenes on a fully populated show of test doubles.
#include <gtest/gtest.h>

#include <cstring>

#include "show/timeline.h"
#include "tests/show/scene_rig.h"
#include "tests/support/draw_trace.h"

namespace {

using fakes::SceneRig;

// Runs single frames at chosen show times and works out from the call log which scene ran, in what
// order it drew and with which camera matrix. SceneRun() names the scene by the effect whose
// passes were applied, and TraceDraws() gives the state behind each draw. The log keeps growing
// over frames, so a test that judges one frame alone clears it first, while others count two
// frames together. Tests of the phase clock move the stepped clock as well as the show time.
enum class Scene { None, First, Second, Third };

// Which scene a frame ran, told by whose effect passes were applied.
Scene SceneRun(const SceneRig& rig) {
    // One kit stands for each scene: the shared cube, the first field cube and the finale emitter.
    // The finale is seen only if it has a live particle to draw.
    const bool first = rig.AppliedPassesOf(rig.shared) > 0;
    const bool second = rig.AppliedPassesOf(*rig.cubeKits[0]) > 0;
    const bool third = rig.AppliedPassesOf(*rig.finaleKit) > 0;
    EXPECT_LE(int(first) + int(second) + int(third), 1) << "two scenes in one frame";
    if (first) return Scene::First;
    if (second) return Scene::Second;
    if (third) return Scene::Third;
    return Scene::None;
}

// The frame's show time, the scene expected to draw, and the expected showFinished after that
// frame.
struct FrameCase {
    float t;
    Scene scene;
    bool finished;
};

class TimelineFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(TimelineFrame, PicksAtMostOneSceneAndAlwaysClearsAndPresents) {
    const FrameCase c = GetParam();
    SceneRig rig;
    rig.FrameAt(c.t);

    EXPECT_EQ(SceneRun(rig), c.scene);
    EXPECT_EQ(DemoState.showFinished, c.finished);

    const std::vector<std::string> ops = rig.log.Ops();
    // Stops here on a short log, since front(), back() and ops[1] below need entries to exist.
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops.front(), "ClearRenderTargetView");
    EXPECT_EQ(ops[1], "ClearDepthStencilView");
    EXPECT_EQ(ops.back(), "Present");
    EXPECT_EQ(rig.log.Count("Present"), 1u);

    const fakes::Call clear = rig.log.Only("ClearRenderTargetView")[0];
    EXPECT_EQ(clear.object, &rig.renderTarget);
    // For this call the log's factor field holds the clear colour, here opaque black.
    EXPECT_EQ(std::vector<float>(clear.factor, clear.factor + 4), (std::vector<float>{0, 0, 0, 1}));
    const fakes::Call depth = rig.log.Only("ClearDepthStencilView")[0];
    EXPECT_EQ(depth.object, &rig.depthStencil);
    // In the depth clear, a holds the flags, factor[0] the depth value and b the stencil value.
    EXPECT_EQ(depth.a, static_cast<UINT>(D3D10_CLEAR_DEPTH | D3D10_CLEAR_STENCIL));
    EXPECT_EQ(depth.factor[0], 1.0f);
    EXPECT_EQ(depth.b, 0u);
    const fakes::Call present = rig.log.Only("Present")[0];
    EXPECT_EQ(present.a, 0u);
    EXPECT_EQ(present.b, 0u);

    // SceneRun() watches three effects only, so None could still hide a draw by the floor or by an
    // emitter. Counting draws rules that out.
    if (c.scene == Scene::None) {
        EXPECT_EQ(rig.log.Count("Draw"), 0u);
        EXPECT_EQ(rig.log.Count("DrawIndexed"), 0u);
    }
}

// The exact edges matter: at 0, 40, 80 and 120 no scene runs, while 0.001 and 40.001 are already
// inside a scene. At 120 the show is not yet finished; at 120.01 it is.
INSTANTIATE_TEST_SUITE_P(ShowTimes, TimelineFrame,
                         ::testing::Values(FrameCase{0.0f, Scene::None, false}, FrameCase{0.001f, Scene::First, false},
                                           FrameCase{12.0f, Scene::First, false}, FrameCase{40.0f, Scene::None, false},
                                           FrameCase{40.001f, Scene::Second, false},
                                           FrameCase{60.0f, Scene::Second, false}, FrameCase{80.0f, Scene::None, false},
                                           FrameCase{100.0f, Scene::Third, false},
                                           FrameCase{120.0f, Scene::None, false}, FrameCase{120.01f, Scene::None, true},
                                           FrameCase{500.0f, Scene::None, true}));

TEST(Timeline, AJumpPastAWindowSkipsThatScene) {
    SceneRig rig;
    rig.FrameAt(30.0f);
    // Without this the first scene's passes from t = 30 would still count and SceneRun() would
    // report two scenes.
    rig.log.Clear();
    rig.FrameAt(85.0f, 55.0f);  // as after a long modal box
    EXPECT_EQ(SceneRun(rig), Scene::Third);
    // The second scene never had a frame, so nothing started its phase clock.
    EXPECT_FALSE(DemoState.sceneTwoCamera->phaseClockRunning);

    rig.log.Clear();
    rig.FrameAt(130.0f, 45.0f);
    EXPECT_EQ(SceneRun(rig), Scene::None);
    EXPECT_TRUE(DemoState.showFinished);
}

TEST(Timeline, FirstSceneDrawsEmittersWithLastFramesCameraThenTheCubeWithThisFrames) {
    SceneRig rig;
    // Taken before the frame moves the camera. The emitters must end up with this matrix, and the
    // cube with the one computed afterwards.
    const D3DXMATRIX before = DemoState.sceneOneCamera->ComputeWvp();
    rig.FrameAt(12.0f);
    const D3DXMATRIX after = DemoState.sceneOneCamera->ComputeWvp();
    // If both matrices were equal, the comparisons below could not tell last frame's camera from
    // this frame's.
    ASSERT_NE(std::memcmp(&before, &after, sizeof(before)), 0) << "the camera did not move";

    for (const ParticleEmitter& e : rig.emitters) {
        EXPECT_EQ(std::memcmp(&e.wvp, &before, sizeof(before)), 0);
        EXPECT_EQ(e.count, 1) << "one spawn in a 16 ms frame";
    }
    EXPECT_EQ(std::memcmp(&DemoState.wvpMatrix, &after, sizeof(after)), 0);
    EXPECT_EQ(std::memcmp(rig.shared.effect.wvp.value, &after, sizeof(after)), 0);
    EXPECT_EQ(rig.shared.effect.diffuseMap.value, &rig.shared.texture);

    // The cube: all 36 indices per pass and winding, unblended, after the emitters.
    std::vector<fakes::DrawRecord> draws = fakes::TraceDraws(rig.log);
    // The cube makes 2 windings * 2 passes = 4 draws. Fewer draws in total would make the unsigned
    // subtraction below wrap round.
    ASSERT_GE(draws.size(), 2 * SceneRig::passes);
    const size_t firstCubeDraw = draws.size() - 2 * SceneRig::passes;
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        if (i < firstCubeDraw) {
            EXPECT_EQ(draws[i].op, "Draw");
            continue;
        }
        const size_t j = i - firstCubeDraw;
        EXPECT_EQ(draws[i].op, "DrawIndexed");
        EXPECT_EQ(draws[i].count, 36u);
        // The trace carries bound state from one draw to the next, so a blend state left over from
        // the emitters would show up here.
        EXPECT_EQ(draws[i].blend, nullptr);
        // j = 0 and 1 are passes 0 and 1 with the ccw state; j = 2 and 3 repeat both passes with
        // the cw state.
        EXPECT_EQ(draws[i].pass, rig.shared.effect.technique.passes[j % SceneRig::passes].get());
        EXPECT_EQ(draws[i].rasterizer,
                  j < SceneRig::passes ? static_cast<const void*>(&rig.shared.ccw) : &rig.shared.cw);
    }
    // The cube is drawn last, so the bindings the device holds after the frame are the cube's.
    EXPECT_EQ(rig.device.vertexBuffer, &rig.shared.vertexBuffer);
    EXPECT_EQ(rig.device.vertexStride, 20u);
    EXPECT_EQ(rig.device.indexBuffer, &rig.shared.indexBuffer);
    EXPECT_EQ(rig.device.indexFormat, DXGI_FORMAT_R32_UINT);
    EXPECT_EQ(rig.device.inputLayout, &rig.shared.layout);
    EXPECT_EQ(rig.device.topology, D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
}

TEST(Timeline, SecondSceneStartsThePhaseClockOnItsFirstFrameOnly) {
    SceneRig rig;
    // At 1000 counts a second this is 41 s, in step with the show time of the next frame.
    platform::AdvanceSteppedClock(41000);
    rig.FrameAt(41.0f);
    ASSERT_TRUE(DemoState.sceneTwoCamera->phaseClockRunning);
    const int64_t started = DemoState.sceneTwoCamera->phaseStartTicks;
    EXPECT_EQ(started, 41000);

    platform::AdvanceSteppedClock(500);
    rig.FrameAt(41.5f);
    EXPECT_EQ(DemoState.sceneTwoCamera->phaseStartTicks, started);

    // 100 cubes, each 2n indexed draws, then the floor's 2n strips with the camera it was given.
    std::vector<fakes::DrawRecord> draws = fakes::TraceDraws(rig.log);
    // The log was not cleared between the frames, so the totals cover both: 2 * 100 * 2 * 2 = 800
    // indexed draws and 2 * 2 * 2 = 8 strips.
    size_t indexed = 0, strips = 0;
    for (const auto& d : draws) (d.op == "DrawIndexed" ? indexed : strips) += 1;
    EXPECT_EQ(indexed, 2 * 100 * 2 * SceneRig::passes);
    EXPECT_EQ(strips, 2 * 2 * SceneRig::passes);
    EXPECT_EQ(draws.back().op, "Draw");
    // The rig leaves the floor's camera unset, so this value can only come from the scene.
    EXPECT_EQ(rig.floor.camera, DemoState.sceneTwoCamera);
    for (int k = 0; k < 100; ++k) EXPECT_EQ(rig.AppliedPassesOf(*rig.cubeKits[k]), 4 * SceneRig::passes) << k;
}

// The first frame starts the phase clock and leaves phase 1. Although 30 s then pass at once, the
// next frame moves on to phase 2 only and does not catch up.
TEST(Timeline, SecondSceneStepsAtMostOnePhasePerFrame) {
    SceneRig rig;
    rig.FrameAt(41.0f);
    ASSERT_EQ(DemoState.sceneTwoCamera->phase, 1);
    platform::AdvanceSteppedClock(30000);  // far past several phase lengths
    rig.FrameAt(71.0f);
    EXPECT_EQ(DemoState.sceneTwoCamera->phase, 2);
}

TEST(Timeline, ThirdSceneDrawsTheFinaleWithThisFramesCamera) {
    SceneRig rig;
    rig.FrameAt(100.0f);
    // Computed after the frame, so a match means the camera moved before the finale took its
    // matrix, the opposite order to the first scene's emitters.
    const D3DXMATRIX now = DemoState.sceneThreeCamera->ComputeWvp();
    EXPECT_EQ(std::memcmp(&rig.finale.wvp, &now, sizeof(now)), 0);
    EXPECT_EQ(rig.finale.count, 1);
    // One draw per live particle in each pass and winding: 2 * 2 * 1 = 4.
    EXPECT_EQ(rig.log.Count("Draw"), 2 * SceneRig::passes * static_cast<size_t>(rig.finale.count));
}

}  // namespace
