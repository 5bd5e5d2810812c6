// PopulateScene on the real device (Mesa, offscreen) in a scratch directory
// holding only the files each case gives it.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/release.h"
#include "camera/camera.h"
#include "files/data_file.h"
#include "files/data_folders_hook.h"
#include "files/scratch_folder.h"
#include "objects/field_cube.h"
#include "objects/floor_quad.h"
#include "particles/finale_emitter.h"
#include "particles/particle_emitter.h"
#include "render/direct3d.h"
#include "render/shared_pipeline.h"
#include "shared/demo_state.h"
#include "show/population.h"
#include "tests/support/release_leftovers.h"
#include "tests/support/show_window.h"
#include "win32/message_box.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a device, a compiled shared pipeline and a folder that holds Effects.fx and
// nothing else. The tests then add or spoil files and call PopulateScene, which works on the
// global DemoState; that is why the state is reset both before and after.
class Population : public ::testing::Test {
protected:
    void SetUp() override {
        // CTest is meant to set this; without it SDL would look for a sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Taken before the directory changes, since TearDown has to find the way back.
        home = fs::current_path();
        ASSERT_TRUE(scratchFolder.ok());
        fs::copy_file(fs::path(SHOW_BIN_DIR) / "Effects.fx", scratch / "Effects.fx",
                      fs::copy_options::overwrite_existing);
        fs::current_path(scratch);
        platform::SetDataFolders({scratch.string()});  // not the files beside this program
        // Answers each box with OK and keeps its text, so no dialog waits for a click and tests
        // can check what was reported. The handler holds this fixture's address and has to be
        // removed before the fixture goes.
        platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& box) {
            boxes.push_back(box.text);
            return IDOK;
        });

        // Starts from the defaults, so a null pointer after PopulateScene means that this test
        // didn't make the object.
        DemoState = DemoStateRecord{};
        DemoState.window = showtest::PopupWindow();
        ASSERT_NE(DemoState.window, nullptr);
        // The order is fixed: the device is made for the window stored above, and the shared
        // pipeline is made on the device.
        ASSERT_TRUE(InitializeDirect3D());
        ASSERT_TRUE(CreateSharedPipeline());
    }

    // Objects are released while DemoState still points to them; resetting it first would lose the
    // pointers. The working directory is restored here, before the members are destroyed and the
    // scratch folder with them.
    void TearDown() override {
        Mix_HaltMusic();
        ReleaseObjects();
        showtest::ReleaseWhatReleaseObjectsLeaves();
        DemoState = DemoStateRecord{};
        platform::SetMessageBoxHandler({});
        fs::current_path(home);
        platform::SetDataFolders({});
    }

    fs::path home;
    // Has to stay above scratch: members are initialized in the order they are declared, and
    // scratch takes its path from this one.
    const platform::ScratchFolder scratchFolder{"show-population"};
    const fs::path scratch = scratchFolder.path();
    std::vector<std::string> boxes;
};

TEST_F(Population, EveryObjectIsMadePlacedAndGivenItsCameraWithoutAnyOtherFile) {
    ASSERT_TRUE(PopulateScene());
    EXPECT_TRUE(boxes.empty()) << "missing textures and music are silent";

    ASSERT_NE(DemoState.floorQuad, nullptr);
    EXPECT_EQ(DemoState.floorQuad->floorExtent, 95.0f);
    EXPECT_NE(DemoState.floorQuad->vertexBuffer, nullptr);
    // There is no texture file in the folder, so the view stays null while the floor and its
    // vertex buffer are still made.
    EXPECT_EQ(DemoState.floorQuad->textureView, nullptr);

    const std::array<FieldSpot, 100> layout = CubeFieldLayout();
    // Sets of addresses: a cube, effect or buffer used twice would be stored once and leave fewer
    // than 100 entries.
    std::set<const void*> cubes, effects, buffers;
    for (int k = 0; k < 100; ++k) {
        SCOPED_TRACE(k);
        FieldCube* cube = DemoState.cubeField[k];
        ASSERT_NE(cube, nullptr);
        EXPECT_EQ(cube->position.x, layout[k].x);
        EXPECT_EQ(cube->position.z, layout[k].z);
        EXPECT_EQ(cube->camera, DemoState.sceneTwoCamera);
        cubes.insert(cube);
        effects.insert(cube->effect);
        buffers.insert(cube->vertexBuffer);
    }
    // Nothing is shared between two cubes.
    EXPECT_EQ(cubes.size(), 100u);
    EXPECT_EQ(effects.size(), 100u);
    EXPECT_EQ(buffers.size(), 100u);

    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ParticleEmitter* e = DemoState.emitters[k];
        ASSERT_NE(e, nullptr);
        // Kinds count from 1 while the array counts from 0: emitters[0] is kind 1 and emitters[3]
        // is kind 4.
        EXPECT_EQ(e->kind, k + 1);
        EXPECT_EQ(e->camera, DemoState.sceneOneCamera);
        EXPECT_EQ(e->vertexCapacity, 775);
        EXPECT_NE(e->vertexBuffer, nullptr);
    }
    ASSERT_NE(DemoState.finaleEmitter, nullptr);
    EXPECT_EQ(DemoState.finaleEmitter->kind, 1);
    EXPECT_EQ(DemoState.finaleEmitter->camera, DemoState.sceneThreeCamera);
    EXPECT_EQ(DemoState.finaleEmitter->vertexCapacity, 5000);

    EXPECT_EQ(Mix_PlayingMusic(), 0) << "no 1.mp3, no music";
}

TEST_F(Population, BlendedObjectsAskForTheirBlendAndBothWindings) {
    ASSERT_TRUE(PopulateScene());
    struct Blended {
        const char* what;
        ID3D10BlendState* blend;
        ID3D10RasterizerState* ccw;
        ID3D10RasterizerState* cw;
    };
    // The third emitter stands for all four here.
    const Blended objects[] = {
        {"floor", DemoState.floorQuad->blendState, DemoState.floorQuad->ccwFrontState,
         DemoState.floorQuad->cwFrontState},
        {"emitter", DemoState.emitters[2]->blendState, DemoState.emitters[2]->ccwFrontState,
         DemoState.emitters[2]->cwFrontState},
        {"finale", DemoState.finaleEmitter->blendState, DemoState.finaleEmitter->ccwFrontState,
         DemoState.finaleEmitter->cwFrontState},
    };
    for (const Blended& o : objects) {
        SCOPED_TRACE(o.what);
        ASSERT_NE(o.blend, nullptr);
        D3D10_BLEND_DESC blend{};
        o.blend->GetDesc(&blend);
        EXPECT_TRUE(blend.AlphaToCoverageEnable);
        EXPECT_TRUE(blend.BlendEnable[0]);
        // Blending is on for the first render target alone; the other seven stay off.
        for (int i = 1; i < 8; ++i) EXPECT_FALSE(blend.BlendEnable[i]);
        // Together these give source x its alpha + target x blend factor. The factor isn't part of
        // the state but is set when the state is bound, so one state object serves different
        // factors.
        EXPECT_EQ(blend.SrcBlend, D3D10_BLEND_SRC_ALPHA);
        EXPECT_EQ(blend.DestBlend, D3D10_BLEND_BLEND_FACTOR);
        EXPECT_EQ(blend.BlendOp, D3D10_BLEND_OP_ADD);
        EXPECT_EQ(blend.SrcBlendAlpha, D3D10_BLEND_ONE);
        EXPECT_EQ(blend.DestBlendAlpha, D3D10_BLEND_ZERO);
        // Red 1, green 2 and blue 4 make 7. Alpha, 8, is left out, so drawing never changes the
        // target's alpha.
        EXPECT_EQ(blend.RenderTargetWriteMask[0], 7);

        // Both states cull back faces but disagree on which winding is the front, so each one
        // drops what the other keeps. Drawing once with each shows both sides of a shape, one side
        // per pass.
        for (auto [state, ccw] : {std::pair{o.ccw, true}, std::pair{o.cw, false}}) {
            ASSERT_NE(state, nullptr);
            D3D10_RASTERIZER_DESC r{};
            state->GetDesc(&r);
            EXPECT_EQ(r.FillMode, D3D10_FILL_SOLID);
            EXPECT_EQ(r.CullMode, D3D10_CULL_BACK);
            EXPECT_EQ(bool(r.FrontCounterClockwise), ccw);
            // With depth clipping off, geometry beyond the near or far plane isn't cut away; its
            // depth is clamped instead.
            EXPECT_FALSE(r.DepthClipEnable);
        }
    }
}

TEST_F(Population, MusicStartsOnceEverythingElseIsMade) {
    // Makes a real three-second stereo tone, as the mixer needs a file it can decode. The quotes
    // keep the path in one piece for the shell, and -y lets ffmpeg overwrite without asking.
    const std::string make = "ffmpeg -v error -y -f lavfi -i sine=frequency=330:duration=3 -ac 2 -q:a 9 '" +
                             (scratch / "1.mp3").string() + "'";
    ASSERT_EQ(std::system(make.c_str()), 0) << "ffmpeg could not make 1.mp3";
    ASSERT_TRUE(PopulateScene());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_TRUE(boxes.empty());
}

// SetUp has already compiled the shared effect from the intact file, so a typo added now reaches
// only the effects that objects compile for themselves. The floor is the first of these, and its
// failure must end PopulateScene.
TEST_F(Population, AFailingObjectStopsTheStageWhereItStands) {
    // The shared effect compiled; the floor's own copy, read after a typo, does not.
    std::string text;
    {
        std::ifstream in(scratch / "Effects.fx");
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t at = text.find("return output;");
    ASSERT_NE(at, std::string::npos) << "Effects.fx changed: pick another typo";
    // 14 is the length of "return output;". The misspelt name has the same length, so the rest of
    // the file keeps its place.
    text.replace(at, 14, "return outptu;");
    // The unnamed stream closes at the end of the statement, which puts the text on disk before
    // PopulateScene reads it.
    std::ofstream(scratch / "Effects.fx") << text;
    std::ofstream(scratch / "1.mp3") << "never reached";
    EXPECT_FALSE(PopulateScene());

    // Exactly one box: the failure is reported once, and no later object tries the same broken
    // file.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Effects.fx("), std::string::npos) << boxes[0];
    // The floor is stored in DemoState even though making it failed, so ReleaseObjects in TearDown
    // has to cope with one that is only partly made.
    EXPECT_NE(DemoState.floorQuad, nullptr);
    // The first cube, the first emitter and the finale emitter are all still null, so the work
    // stopped at the floor and didn't skip ahead to the next object.
    EXPECT_EQ(DemoState.cubeField[0], nullptr);
    EXPECT_EQ(DemoState.emitters[0], nullptr);
    EXPECT_EQ(DemoState.finaleEmitter, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
