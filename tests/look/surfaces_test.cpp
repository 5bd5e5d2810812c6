// The floor, the field cubes and the first scene's cube look as they did before
// the sprites' look was reworked: their pictures are kept in fixtures/, made
// with the earlier Effects.fx. SHOW_LOOK_WRITE_FIXTURES=1 writes them anew
// (and skips the comparison).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "look_rig.h"
#include "objects/field_cube.h"
#include "objects/floor_quad.h"
#include "particles/particle_emitter.h"
#include "shared/demo_state.h"
#include "show/timeline.h"

namespace {

using looktest::Picture;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class Surfaces : public looktest::LookTest {
public:
    void DrawFieldAndFloor() {
        fieldCamera = looktest::StillCamera({1.0f, 2.5f, -6.0f}, {0.0f, -0.5f, 10.0f});
        const float places[][2] = {{-2.5f, 3.0f}, {2.0f, 7.0f}, {-1.0f, 14.0f}};
        for (int k = 0; k < 3; ++k) {
            FieldCube* cube = new FieldCube;
            cube->position.x = places[k][0];
            cube->position.z = places[k][1];
            ASSERT_TRUE(cube->Init());
            cube->camera = &fieldCamera;
            DemoState.cubeField[k] = cube;
        }
        DemoState.floorQuad = new FloorQuad;
        ASSERT_TRUE(DemoState.floorQuad->Init());
        DemoState.floorQuad->camera = &fieldCamera;
        // The second scene's order: the cubes, then the blended floor.
        for (int k = 0; k < 3; ++k) DemoState.cubeField[k]->Draw();
        DemoState.floorQuad->Draw();
    }

    // The first scene as the show runs it, with four emitters that hold nothing.
    void DrawFirstSceneCube() {
        for (int k = 0; k < 4; ++k) {
            ParticleEmitter* emitter = new ParticleEmitter;
            emitter->kind = k + 1;
            ASSERT_TRUE(emitter->Init());
            ASSERT_TRUE(emitter->LoadResources(DemoState.device));
            emitter->camera = DemoState.sceneOneCamera;
            emitter->active = false;
            DemoState.emitters[k] = emitter;
        }
        Camera& camera = *DemoState.sceneOneCamera;
        camera = looktest::StillCamera({1.5f, 1.1f, -2.3f}, {0.0f, 0.0f, 0.0f});
        DemoState.frameDelta = 0.0f;
        RunFirstScene();
    }

    Camera fieldCamera;
};

struct SurfaceCase {
    const char* fixture;
    void (Surfaces::*draw)();
};

TEST_F(Surfaces, LookAsTheyDidBefore) {
    const SurfaceCase cases[] = {
        {"field_and_floor.ppm", &Surfaces::DrawFieldAndFloor},
        {"first_scene_cube.ppm", &Surfaces::DrawFirstSceneCube},
    };
    const char* write = std::getenv("SHOW_LOOK_WRITE_FIXTURES");
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        ClearFrame();
        SetViewport(kWidth, kHeight);
        ASSERT_NO_FATAL_FAILURE((this->*c.draw)());
        const Picture now = Read(kWidth, kHeight);
        ASSERT_EQ(now.rgb.size(), static_cast<size_t>(kWidth * kHeight * 3));
        const std::string path = std::string(SHOW_TEST_DATA) + "/look/fixtures/" + c.fixture;
        if (write && std::string(write) == "1") {
            ASSERT_TRUE(looktest::WritePpm(path, now));
            continue;
        }
        Picture before;
        ASSERT_TRUE(looktest::ReadPpm(path, &before)) << path;
        ASSERT_EQ(before.width, kWidth);
        ASSERT_EQ(before.height, kHeight);
        int worst = 0, differing = 0, lit = 0;
        for (size_t i = 0; i < now.rgb.size(); i += 3) {
            int d = 0;
            for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(now.rgb[i + ch] - before.rgb[i + ch]));
            worst = std::max(worst, d);
            differing += d > 0;
            lit += std::max({before.rgb[i], before.rgb[i + 1], before.rgb[i + 2]}) > 24;
        }
        // A picture of nothing would match a broken draw of nothing.
        EXPECT_GT(lit, kWidth * kHeight / 4) << "the reference shows too little";
        EXPECT_LE(worst, 1) << differing << " of " << kWidth * kHeight << " pixels differ";
    }
    if (write) GTEST_SKIP() << "fixtures written";
}

}  // namespace
