// CreateSharedPipeline and InitializeScene on the real device: what the stage
// leaves in DemoState, the cube tables, and the two failure boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../d3dx10/forwarding_device.h"
#include "camera/camera.h"
#include "d3d10/gl_bridge.h"
#include "d3d10/tools.h"
#include "render/direct3d.h"
#include "render/shared_pipeline.h"
#include "shared/cube_vertex.h"
#include "shared/demo_state.h"
#include "show/population.h"
#include "tests/support/show_window.h"
#include "win32/message_box.h"

namespace {

// Gives each test a real device and window and catches message boxes in a list instead of showing
// them. The stages write to the global DemoState, so it is reset on both sides of a test, and
// teardown copes with a stage that stopped halfway.
class SharedPipeline : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is compared and not reset, so it is read before the device is made and
        // errors raised during setup count as well.
        glErrorsAtStart_ = d3d10gl::GlErrorCount();
        DemoState = DemoStateRecord{};
        DemoState.window = showtest::PopupWindow();
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks pointers for null before using them.
        ASSERT_NE(DemoState.window, nullptr);
        ASSERT_TRUE(InitializeDirect3D());
        // The handler captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed. IDOK answers the box as a user's click would.
        platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& box) {
            boxes_.push_back(box);
            return IDOK;
        });
    }

    void TearDown() override {
        platform::SetMessageBoxHandler(nullptr);
        // The working directory belongs to the whole process; left changed, it would mislead later
        // tests that use relative paths.
        if (!workDir_.empty()) std::filesystem::current_path(previousDir_);
        // Bound objects are also referenced by the device. Unbinding them first lets the releases
        // below drop the last references.
        if (DemoState.device) DemoState.device->ClearState();
        // The device goes last, after the objects made from it. The technique and the effect
        // variables are missing from the list because the effect owns them and they have no
        // Release.
        for (IUnknown* o : std::initializer_list<IUnknown*>{
                 DemoState.cubeVertexBuffer, DemoState.cubeIndexBuffer, DemoState.inputLayout, DemoState.effect,
                 DemoState.cubeTexture, DemoState.ccwFrontState, DemoState.cwFrontState, DemoState.depthStencilView,
                 DemoState.depthStencilBuffer, DemoState.renderTargetView, DemoState.swapChain, DemoState.device})
            if (o) o->Release();
        delete DemoState.sceneOneCamera;
        delete DemoState.sceneTwoCamera;
        delete DemoState.sceneThreeCamera;
        // The pointers now dangle, so they are wiped before the next test can see them.
        DemoState = DemoStateRecord{};
        EXPECT_EQ(d3d10gl::GlErrorCount(), glErrorsAtStart_) << "GL reported errors (see stderr)";
    }

    // Runs the stage from a folder holding only this Effects.fx.
    void UseEffectFile(const std::string& text) {
        // Naming the folder after the test keeps tests that run side by side from overwriting each
        // other's effect file.
        workDir_ = std::filesystem::path(::testing::TempDir()) /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(workDir_);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a stage reads it. Opening truncates, so a second call replaces the earlier file.
        std::ofstream(workDir_ / "Effects.fx") << text;
        // Whoever calls this twice must go back to the previous folder in between, or the work
        // folder itself would be remembered as the one to return to.
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(workDir_);
    }

    std::vector<platform::MessageBoxRequest> boxes_;
    std::filesystem::path workDir_, previousDir_;
    uint64_t glErrorsAtStart_ = 0;
};

TEST_F(SharedPipeline, FillsTheStateWithTheCubeEffectAndBothRasterizerStates) {
    ASSERT_TRUE(CreateSharedPipeline());
    EXPECT_TRUE(boxes_.empty());

    D3D10_BUFFER_DESC vertexDesc{}, indexDesc{};
    ASSERT_NE(DemoState.cubeVertexBuffer, nullptr);
    ASSERT_NE(DemoState.cubeIndexBuffer, nullptr);
    DemoState.cubeVertexBuffer->GetDesc(&vertexDesc);
    DemoState.cubeIndexBuffer->GetDesc(&indexDesc);
    // 24 vertices, four for each of six faces, at 20 bytes: 12 for the position and 8 for the
    // texture coordinate.
    EXPECT_EQ(vertexDesc.ByteWidth, 480u);
    EXPECT_EQ(vertexDesc.Usage, D3D10_USAGE_IMMUTABLE);
    EXPECT_EQ(vertexDesc.BindFlags, static_cast<UINT>(D3D10_BIND_VERTEX_BUFFER));
    // 36 indices of 4 bytes, three for each of 12 triangles.
    EXPECT_EQ(indexDesc.ByteWidth, 144u);
    EXPECT_EQ(indexDesc.BindFlags, static_cast<UINT>(D3D10_BIND_INDEX_BUFFER));

    ASSERT_NE(DemoState.effect, nullptr);
    // Looking up a missing name in an effect gives an invalid object and not a null pointer, so
    // IsValid is the check that tells.
    ASSERT_TRUE(DemoState.technique->IsValid());
    EXPECT_TRUE(DemoState.wvpVariable->IsValid());
    EXPECT_TRUE(DemoState.diffuseMapVariable->IsValid());

    // The getter adds a reference, which is released below apart from the one DemoState holds.
    ID3D10InputLayout* bound = nullptr;
    DemoState.device->IAGetInputLayout(&bound);
    EXPECT_EQ(bound, DemoState.inputLayout);
    if (bound) bound->Release();
    EXPECT_NE(DemoState.inputLayout, nullptr);
    D3D10_PRIMITIVE_TOPOLOGY topology = D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED;
    DemoState.device->IAGetPrimitiveTopology(&topology);
    EXPECT_EQ(topology, D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);

    // The two states differ in which winding counts as the front; both cull back faces, so
    // swapping them shows the other side of a mesh.
    for (auto [state, ccw] : {std::pair{DemoState.ccwFrontState, TRUE}, std::pair{DemoState.cwFrontState, FALSE}}) {
        ASSERT_NE(state, nullptr);
        D3D10_RASTERIZER_DESC desc{};
        state->GetDesc(&desc);
        EXPECT_EQ(desc.FrontCounterClockwise, ccw);
        EXPECT_EQ(desc.FillMode, D3D10_FILL_SOLID);
        EXPECT_EQ(desc.CullMode, D3D10_CULL_BACK);
        // Direct3D's default rasterizer state has depth clipping on, so this setting has to come
        // from the stage's own description.
        EXPECT_FALSE(desc.DepthClipEnable);
        EXPECT_FALSE(desc.ScissorEnable || desc.MultisampleEnable || desc.AntialiasedLineEnable);
    }
}

TEST_F(SharedPipeline, BrokenEffectShowsTheCompilerTextAndStops) {
    // WVPX is not declared, and it stands on the second line of the text, which is where the "(2,"
    // in the expected message comes from.
    UseEffectFile("matrix WVP;\nfloat4 VS(float3 p : POSITION) : SV_Position { return mul(p, WVPX); }\n");
    auto* device = new ForwardingDevice(DemoState.device);
    ID3D10Device* real = DemoState.device;
    // The wrapper passes calls on to the real device and counts the rasterizer states asked for,
    // which shows how far the stage got.
    DemoState.device = device;
    EXPECT_FALSE(InitializeScene());
    // Put back before the first fatal check: TearDown clears and releases whatever device
    // DemoState holds, and that must be the real one.
    DemoState.device = real;

    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text.rfind("Effects.fx(2,", 0), 0u) << boxes_[0].text;
    EXPECT_NE(boxes_[0].text.find("): error: "), std::string::npos);
    EXPECT_EQ(boxes_[0].caption, "Error");  // the default caption of a box without one
    EXPECT_EQ(boxes_[0].flags, static_cast<UINT>(MB_OK));
    EXPECT_EQ(DemoState.effect, nullptr);
    // Zero calls show that the stage stopped at the effect, before it reached the rasterizer
    // states.
    EXPECT_EQ(device->rasterizerStateCalls, 0);
    EXPECT_EQ(DemoState.floorQuad, nullptr);  // PopulateScene never ran
    device->Release();
}

// An effect that compiles but lacks what the drawables ask for would draw a
// black show: the stage fails with one box naming the file and what is
// missing, and no lookup warns before it.
TEST_F(SharedPipeline, EffectLackingTheShowsNamesFailsTheStage) {
    std::ifstream in(std::string(SHOW_BIN_DIR) + "/Effects.fx", std::ios::binary);
    std::stringstream shipped;
    shipped << in.rdbuf();
    const std::string full = shipped.str();
    // The cut below needs more than 1,500 bytes, or it would pass the whole file on unchanged.
    ASSERT_GT(full.size(), 1500u);
    std::string otherTechnique = full;
    // Without this check, a renamed technique in the shipped file would make replace throw on
    // npos. The 16 is the length of "technique10 Tech".
    ASSERT_NE(otherTechnique.find("technique10 Tech"), std::string::npos);
    otherTechnique.replace(otherTechnique.find("technique10 Tech"), 16, "technique10 Other");
    // Compiles and has all three names, but declares WVP as a float4, so the lookups succeed and
    // the type check alone can refuse it.
    const std::string solid =
        "float4 WVP;\n"
        "Texture2D DiffuseMap;\n"
        "SamplerState s;\n"
        "float4 VS(float3 p : POSITION) : SV_Position { return float4(p, 1) * WVP; }\n"
        "float4 PS() : SV_Target { return DiffuseMap.Sample(s, float2(0, 0)); }\n"
        "technique10 Tech { pass P0 { SetVertexShader(CompileShader(vs_4_0, VS()));"
        " SetPixelShader(CompileShader(ps_4_0, PS())); } }\n";
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"cut at 1,500 bytes", full.substr(0, 1500)},
        {"technique renamed", otherTechnique},
        {"WVP not a matrix", solid},
    };
    // One message lists everything that is missing. The cut file expects the same text as the
    // empty one, so the first 1,500 bytes of the shipped effect must compile and define none of
    // the three names; moving a declaration up there breaks that row.
    const std::string allMissing = R"(no technique "Tech", no variable "WVP", no variable "DiffuseMap")";
    // Matched to the cases by index, so both arrays must keep the same order and length.
    const std::string expected[] = {allMissing, allMissing, R"(no technique "Tech")",
                                    R"(variable "WVP" is not a matrix)"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].first);
        UseEffectFile(cases[i].second);
        boxes_.clear();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(InitializeScene());
        // The box's own echo, and no warning of a lookup before it.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: Effects.fx: error: " + expected[i] + "\n");
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, "Effects.fx: error: " + expected[i]);
        EXPECT_EQ(boxes_[0].caption, "Error");
        EXPECT_EQ(DemoState.effect, nullptr);
        EXPECT_EQ(DemoState.floorQuad, nullptr);  // PopulateScene never ran
        // Needed in every round, because the next UseEffectFile records the current folder as the
        // one to return to.
        std::filesystem::current_path(previousDir_);
        // A failed stage can leave these set. The next round would overwrite the pointers and leak
        // the buffers, and the null keeps TearDown from releasing them a second time.
        for (ID3D10Buffer** buffer : {&DemoState.cubeVertexBuffer, &DemoState.cubeIndexBuffer})
            if (*buffer) {
                (*buffer)->Release();
                *buffer = nullptr;
            }
    }
    // The folder is already restored, so TearDown has nothing to undo. After an early exit from
    // the loop the path is still set, and TearDown goes back.
    workDir_.clear();
}

// Files that crashed the show, or took the GL driver gigabytes and minutes:
// the stage fails with the compiler's line and nothing reaches GL.
TEST_F(SharedPipeline, HostileEffectFailsTheStageWithItsLine) {
    // A crash of the compiler has to come back as an ordinary failed stage, with this process
    // still running. Unlike the messages about missing names, these texts end in a newline.
    const std::pair<const char*, std::string> cases[] = {
        {"out.fx", "Effects.fx: error: the HLSL compiler crashed (signal 11)\n"},
        {"huge_local_array.fx",
         "Effects.fx(5,11): error: 'big' needs 10000000 temporary registers; Direct3D 10 allows 4096\n"},
    };
    for (const auto& [file, box] : cases) {
        std::ifstream in(std::string(SHOW_TEST_DATA) + "/d3dx10/hostile/" + file, std::ios::binary);
        std::stringstream text;
        // If the data file cannot be opened, the text stays empty and the box lists missing names
        // instead, so the comparison below fails rather than passing by accident.
        text << in.rdbuf();
        UseEffectFile(text.str());
        boxes_.clear();
        EXPECT_FALSE(InitializeScene()) << file;
        ASSERT_EQ(boxes_.size(), 1u) << file;
        EXPECT_EQ(boxes_[0].text, box);
        EXPECT_EQ(DemoState.effect, nullptr);
        EXPECT_EQ(DemoState.floorQuad, nullptr);
        std::filesystem::current_path(previousDir_);
        // The failed stage keeps the cube's buffers; the next case makes its own.
        for (ID3D10Buffer** buffer : {&DemoState.cubeVertexBuffer, &DemoState.cubeIndexBuffer})
            if (*buffer) {
                (*buffer)->Release();
                *buffer = nullptr;
            }
    }
    workDir_.clear();
}

TEST_F(SharedPipeline, FailingRasterizerStateShowsItsBox) {
    auto* device = new ForwardingDevice(DemoState.device);
    device->failRasterizerStates = true;
    ID3D10Device* real = DemoState.device;
    DemoState.device = device;
    EXPECT_FALSE(CreateSharedPipeline());
    // Restored before the checks, so that a fatal one still leaves TearDown the real device to
    // clean up.
    DemoState.device = real;

    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "RS STATE Creation - Failed");
    EXPECT_EQ(boxes_[0].caption, "Error");
    EXPECT_EQ(boxes_[0].flags, static_cast<UINT>(MB_OK));
    EXPECT_EQ(device->rasterizerStateCalls, 1);  // stops at the first
    EXPECT_EQ(DemoState.ccwFrontState, nullptr);
    device->Release();
}

// Both vertex formats feed pass 0; a layout without the texture coordinate
// the shader reads is refused.
TEST_F(SharedPipeline, InputLayoutsAgainstPassZero) {
    // The layouts are checked against the compiled shader's input signature, so the effect has to
    // be loaded first.
    ASSERT_TRUE(CreateSharedPipeline());
    D3D10_PASS_DESC pass{};
    ASSERT_EQ(DemoState.technique->GetPassByIndex(0)->GetDesc(&pass), S_OK);
    const D3D10_INPUT_ELEMENT_DESC cube[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D10_INPUT_PER_VERTEX_DATA, 0},
    };
    // The coordinate starts at byte 28 and the position ends at 12; the 16 bytes between them are
    // not described, which is allowed because the shader does not read them.
    const D3D10_INPUT_ELEMENT_DESC quad[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 28, D3D10_INPUT_PER_VERTEX_DATA, 0},
    };
    const D3D10_INPUT_ELEMENT_DESC positionOnly[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
    };
    // Right name, wrong semantic index: the shader's TEXCOORD0 finds no match in TEXCOORD1.
    const D3D10_INPUT_ELEMENT_DESC wrongIndex[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 1, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D10_INPUT_PER_VERTEX_DATA, 0},
    };
    struct Case {
        const char* name;
        const D3D10_INPUT_ELEMENT_DESC* elements;
        UINT count;
        bool ok;
    } cases[] = {{"CubeVertex", cube, 2, true},
                 {"QuadVertex", quad, 2, true},
                 {"no TEXCOORD", positionOnly, 1, false},
                 {"TEXCOORD1", wrongIndex, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ID3D10InputLayout* layout = nullptr;
        const HRESULT hr = DemoState.device->CreateInputLayout(c.elements, c.count, pass.pIAInputSignature,
                                                               pass.IAInputSignatureSize, &layout);
        EXPECT_EQ(SUCCEEDED(hr), c.ok);
        // A refused layout must also leave the output pointer null.
        EXPECT_EQ(layout != nullptr, c.ok);
        if (layout) layout->Release();
    }
}

// Every triangle of the cube turns clockwise seen from outside (left-handed:
// the edge cross product points away from the centre), and every face maps
// the whole texture.
TEST(CubeTables, TrianglesFaceOutwardAndFacesCoverTheTexture) {
    for (int t = 0; t < 12; ++t) {
        SCOPED_TRACE("triangle " + std::to_string(t));
        const float* a = cubeVertices[cubeIndices[t * 3]].position;
        const float* b = cubeVertices[cubeIndices[t * 3 + 1]].position;
        const float* c = cubeVertices[cubeIndices[t * 3 + 2]].position;
        const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                            e1[0] * e2[1] - e1[1] * e2[0]};
        // The cube is centred on the origin, so a triangle's centre also points outward. For
        // (-1,-1,-1), (-1,1,-1), (1,1,-1) the edges are (0,2,0) and (2,2,0), the normal is
        // (0,0,-4) and the centre (-1/3,1/3,-1), giving a product of 4. The opposite winding gives
        // -4, and a triangle without area gives 0, which fails too.
        const float centre[3] = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
        EXPECT_GT(n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2], 0.0f);
    }
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE("face " + std::to_string(face));
        int corners = 0;
        for (int v = face * 4; v < face * 4 + 4; ++v) {
            const float* uv = cubeVertices[v].texCoord;
            // One bit per texture corner: (0,0) sets bit 0, (0,1) bit 1, (1,0) bit 2 and (1,1) bit
            // 3. Four different corners make 0xF; a repeated one leaves a gap, such as 0x7 when
            // (1,1) is missing.
            corners |= 1 << (static_cast<int>(uv[0]) * 2 + static_cast<int>(uv[1]));
            for (float p : cubeVertices[v].position) EXPECT_EQ(std::abs(p), 1.0f);
        }
        EXPECT_EQ(corners, 0xF);
        // A face's six indices must stay within its own four vertices: face 2 uses indices 12 to
        // 17 and vertices 8 to 11. A vertex borrowed from a neighbour would bring that face's
        // texture coordinate with it.
        for (int i = 0; i < 6; ++i) {
            EXPECT_GE(cubeIndices[face * 6 + i], static_cast<uint32_t>(face * 4));
            EXPECT_LT(cubeIndices[face * 6 + i], static_cast<uint32_t>(face * 4 + 4));
        }
    }
}

}  // namespace
