// The show's Effects.fx on the real device (Mesa, offscreen): a textured quad
// lands where WVP puts it, with the texture the right way up, and every
// instance draws with its own WVP.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "d3d10/tools.h"
#include "d3dx10/d3dx10.h"
#include "d3dx10/effect_cache.h"
#include "d3dx10/texture_cache.h"
#include "jpeg_fixture.h"
#include "tests/support/show_window.h"
#include "tests/support/temp_path.h"
#include "win32/windows.h"

namespace {

// Size of the viewport. Sample scales by the size of the back buffer it reads, so points land
// where expected only while the viewport covers that whole buffer.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Tightly packed: 12 bytes of position followed by 8 of texture coordinate, a stride of 20. The
// offsets in BindQuad's input elements depend on this order.
struct QuadVertex {
    float position[3];
    float texCoord[2];
};

// Listed as top left, top right, bottom left, bottom right, the same order as the first four
// entries of kPoints.
const uint8_t kQuadrants[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
using Rgb = std::array<int, 3>;
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

// Copies row by row from _11 onwards through the matrix's 16 consecutive floats. Pass exactly 16
// values: fewer leave elements unset and more write past the end.
D3DXMATRIX Matrix(std::initializer_list<float> values) {
    D3DXMATRIX m;
    std::copy(values.begin(), values.end(), &m._11);
    return m;
}

const D3DXMATRIX kIdentity = Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
// Row vectors: the translation sits in the last row.
const D3DXMATRIX kRightByHalf = Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1});
// Clip space has y pointing up, so moving down takes a negative value.
const D3DXMATRIX kDownByHalf = Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -0.5f, 0, 1});

// Brings up a window device with the quad, its layout, the render target and the viewport bound
// once. That state stays bound, so a test needs only Clear, Draw and Sample. Other effects may be
// drawn with the same layout as long as their vertex shader takes the same two inputs.
class EffectPixels : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the device exists, so that errors raised while creating it count against
        // this test and errors of earlier tests do not.
        glErrorsAtStart_ = d3d10gl::GlErrorCount();
        // A fatal failure inside a helper only returns from that helper. The wrapper makes SetUp
        // stop too, before it uses a null device.
        ASSERT_NO_FATAL_FAILURE(showtest::CreateDeviceOnWindow(showtest::PopupWindow(L"d3dx10test", L"d3dx10 test"),
                                                               &swapChain_, &device_, &target_));
        device_->OMSetRenderTargets(1, &target_, nullptr);
        const D3D10_VIEWPORT viewport{0, 0, kWidth, kHeight, 0.0f, 1.0f};
        device_->RSSetViewports(1, &viewport);

        const std::string texturePath = showtest::TempPath("quadrants.jpg");
        const std::vector<uint8_t> jpeg = QuadrantJpeg(64, 64, kQuadrants);
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk when the loader opens it.
        std::ofstream(texturePath, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        ASSERT_EQ(D3DX10CreateShaderResourceViewFromFileW(device_, Wide(texturePath).c_str(), nullptr, nullptr,
                                                          &texture_, nullptr),
                  S_OK);
        effect_ = CreateEffect();
        // CreateEffect reports failures without stopping the test, so the null has to be caught
        // here, before BindQuad uses the pointer.
        ASSERT_NE(effect_, nullptr);
        BindQuad(effect_);
    }

    void TearDown() override {
        // Unbinds everything first so the device no longer keeps the objects below in use. This
        // also runs after a SetUp that stopped halfway, hence the null checks here and in the
        // loop.
        if (device_) device_->ClearState();
        // The device goes last, after the objects created from it. A test that releases a member
        // itself must set it to null, or it would be released twice here.
        for (IUnknown* o :
             std::initializer_list<IUnknown*>{effect_, layout_, vertices_, texture_, target_, swapChain_, device_})
            if (o) o->Release();
        // Checked after the releases, so GL errors raised while deleting objects are caught as
        // well.
        EXPECT_EQ(d3d10gl::GlErrorCount(), glErrorsAtStart_) << "GL reported errors (see stderr)";
    }

    static std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

    static std::string ShowEffectPath() { return std::string(SHOW_TEST_DATA) + "/../assets/Effects.fx"; }

    // Returns a value, so it cannot use the ASSERT macros, which need a void function. On failure
    // it records the compiler's text and returns null, which callers must check. The effect
    // belongs to the caller.
    ID3D10Effect* CreateEffect(const std::string& file = ShowEffectPath()) {
        ID3D10Effect* effect = nullptr;
        ID3D10Blob* errors = nullptr;
        const std::wstring path = Wide(file);
        const HRESULT hr =
            D3DX10CreateEffectFromFileW(path.c_str(), nullptr, nullptr, "fx_4_0", D3D10_SHADER_ENABLE_STRICTNESS, 0,
                                        device_, nullptr, nullptr, &effect, &errors, nullptr);
        EXPECT_EQ(hr, S_OK) << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        if (errors) errors->Release();
        return effect;
    }

    // A quad from (-0.5, -0.5) to (0.5, 0.5), clockwise, with v = 0 at its top.
    void BindQuad(ID3D10Effect* effect) {
        // Two triangles that share the diagonal from top left to bottom right, written out as six
        // vertices because there is no index buffer. Depth 0.5 lies inside the clip range of 0 to
        // 1.
        const QuadVertex quad[6] = {
            {{-0.5f, 0.5f, 0.5f}, {0, 0}}, {{0.5f, 0.5f, 0.5f}, {1, 0}},  {{0.5f, -0.5f, 0.5f}, {1, 1}},
            {{-0.5f, 0.5f, 0.5f}, {0, 0}}, {{0.5f, -0.5f, 0.5f}, {1, 1}}, {{-0.5f, -0.5f, 0.5f}, {0, 1}},
        };
        // An immutable buffer cannot be filled later, so its 6 * 20 = 120 bytes are handed over at
        // creation.
        const D3D10_BUFFER_DESC desc{sizeof quad, D3D10_USAGE_IMMUTABLE, D3D10_BIND_VERTEX_BUFFER, 0, 0};
        const D3D10_SUBRESOURCE_DATA data{quad, 0, 0};
        ASSERT_EQ(device_->CreateBuffer(&desc, &data, &vertices_), S_OK);
        // The texture coordinate starts at byte 12, after three floats of 4 bytes each.
        const D3D10_INPUT_ELEMENT_DESC elements[] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
            {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D10_INPUT_PER_VERTEX_DATA, 0},
        };
        // The layout is matched against the pass's vertex shader inputs, so the signature has to
        // come from the effect. The finished layout stands on its own and keeps working after that
        // effect is released.
        D3D10_PASS_DESC pass{};
        ASSERT_EQ(effect->GetTechniqueByName("Tech")->GetPassByIndex(0)->GetDesc(&pass), S_OK);
        ASSERT_EQ(device_->CreateInputLayout(elements, 2, pass.pIAInputSignature, pass.IAInputSignatureSize, &layout_),
                  S_OK);
        UINT stride = sizeof(QuadVertex), offset = 0;
        device_->IASetVertexBuffers(0, 1, &vertices_, &stride, &offset);
        device_->IASetInputLayout(layout_);
        device_->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    }

    // A null `wvp` leaves the matrix the effect already holds, which is how tests check that an
    // instance remembers it. A null `texture` is allowed and empties the slot. A failed ASSERT
    // returns from here only, and the caller carries on.
    void Draw(ID3D10Effect* effect, const D3DXMATRIX* wvp, ID3D10ShaderResourceView* texture) {
        if (wvp) {
            ASSERT_EQ(effect->GetVariableByName("WVP")->AsMatrix()->SetMatrix(*wvp), S_OK);
        }
        ASSERT_EQ(effect->GetVariableByName("DiffuseMap")->AsShaderResource()->SetResource(texture), S_OK);
        // Apply comes after the setters because it is what puts the effect's values on the device.
        // A value set later would miss this draw.
        ASSERT_EQ(effect->GetTechniqueByName("Tech")->GetPassByIndex(0)->Apply(0), S_OK);
        device_->Draw(6, 0);
    }

    void Clear() {
        const float black[4] = {0, 0, 0, 1};
        device_->ClearRenderTargetView(target_, black);
    }

    // Colours at the centres of the four quadrants of the untransformed quad,
    // and at the places they move to under kRightByHalf / kDownByHalf.
    std::vector<Rgb> Sample(const std::vector<std::pair<float, float>>& ndc) {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(d3d10gl::ReadBackBuffer(device_, &w, &h, &rgba));
        std::vector<Rgb> out;
        for (auto [x, y] : ndc) {
            // Maps -1..1 to pixels and flips y, since rows count from the top. On an 800 by 600
            // buffer (-0.25, 0.25) becomes column 300, row 225. Keep x below 1 and y above -1: the
            // far edges map to one past the last column or row.
            const int px = static_cast<int>((x + 1) * 0.5f * w), py = static_cast<int>((1 - y) * 0.5f * h);
            // Four bytes per pixel: row 225, column 300 starts at (225 * 800 + 300) * 4 = 721200.
            // The fourth byte, alpha, is not compared.
            const uint8_t* p = &rgba[(static_cast<size_t>(py) * w + px) * 4];
            out.push_back({p[0], p[1], p[2]});
        }
        return out;
    }

    // Allows a difference of 8 per channel, because JPEG is lossy and decoded colours are not
    // exact. The size check comes first since the loop indexes both lists.
    static void ExpectColors(const std::vector<Rgb>& got, const std::vector<Rgb>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[i][c], want[i][c], 8) << "sample " << i << " channel " << c;
    }

    ID3D10Device* device_ = nullptr;
    IDXGISwapChain* swapChain_ = nullptr;
    ID3D10RenderTargetView* target_ = nullptr;
    ID3D10ShaderResourceView* texture_ = nullptr;
    ID3D10Buffer* vertices_ = nullptr;
    ID3D10InputLayout* layout_ = nullptr;
    ID3D10Effect* effect_ = nullptr;
    uint64_t glErrorsAtStart_ = 0;
};

// Quadrant centres of the quad at rest, then one step further right and down.
const std::vector<std::pair<float, float>> kPoints = {
    {-0.25f, 0.25f}, {0.25f, 0.25f}, {-0.25f, -0.25f}, {0.25f, -0.25f}, {0.75f, 0.25f}, {0.25f, -0.75f}, {-0.8f, 0.8f}};

TEST_F(EffectPixels, TextureLandsWhereWvpPutsIt) {
    // Colours follow the order of kPoints. Moved right by half, the quad spans x from 0 to 1, so
    // its red centre goes from (-0.25, 0.25) to (0.25, 0.25) and green to (0.75, 0.25). The last
    // point lies outside the quad in every case and must stay background. The identity alone could
    // not reveal a transposed matrix, but the two translations do.
    struct Case {
        const char* name;
        const D3DXMATRIX* wvp;
        std::vector<Rgb> colors;
    } cases[] = {
        {"identity", &kIdentity, {kRed, kGreen, kBlue, kWhite, kBlack, kBlack, kBlack}},
        {"right by half", &kRightByHalf, {kBlack, kRed, kBlack, kBlue, kGreen, kBlack, kBlack}},
        {"down by half", &kDownByHalf, {kBlack, kBlack, kRed, kGreen, kBlack, kWhite, kBlack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Draw(effect_, c.wvp, texture_);
        ExpectColors(Sample(kPoints), c.colors);
    }
}

TEST_F(EffectPixels, InstancesShareAProgramAndKeepTheirOwnWvp) {
    // Taken while the fixture's effect is alive, so a second instance of the same file must leave
    // the count unchanged.
    const size_t live = d3dx10::LiveSharedEffectCount();
    ID3D10Effect* second = CreateEffect();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(d3dx10::LiveSharedEffectCount(), live);

    Clear();
    // Both instances draw with different matrices before either is checked, so a matrix kept in
    // the shared program would be overwritten by the second draw.
    Draw(effect_, &kIdentity, texture_);
    Draw(second, &kRightByHalf, texture_);
    // Drawn again without setting anything: the first instance keeps its WVP.
    Clear();
    Draw(effect_, nullptr, texture_);
    ExpectColors(Sample(kPoints), {kRed, kGreen, kBlue, kWhite, kBlack, kBlack, kBlack});
    Clear();
    Draw(second, nullptr, texture_);
    ExpectColors(Sample(kPoints), {kBlack, kRed, kBlack, kBlue, kGreen, kBlack, kBlack});
    second->Release();

    // With every instance gone the program goes too; a new compile may get
    // the GL names (program, sampler, buffer) the old one had.
    effect_->Release();
    // Stops TearDown from releasing it a second time.
    effect_ = nullptr;
    EXPECT_EQ(d3dx10::LiveSharedEffectCount(), live - 1);
    ID3D10Effect* third = CreateEffect();
    ASSERT_NE(third, nullptr);
    Clear();
    // Uses the matrix neither earlier instance had. If state remembered under a reused GL name
    // were taken as current, the quad would show up in an old place or without its texture.
    Draw(third, &kDownByHalf, texture_);
    ExpectColors(Sample(kPoints), {kBlack, kBlack, kRed, kGreen, kBlack, kWhite, kBlack});
    third->Release();
}

TEST_F(EffectPixels, LinkingAndDeletingProgramsGoThroughTheDevice) {
    Clear();
    // Puts the fixture's program, texture and buffers in place, so the later redraw can be
    // measured against state that is already set.
    Draw(effect_, &kIdentity, texture_);
    d3d10gl::GlDevice* gl = d3d10gl::AsGlDevice(device_);
    gl->ResetCounters();
    // Another text is another program: compiled, linked and deleted here.
    std::ifstream in(ShowEffectPath(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string otherPath = showtest::TempPath("other.fx");
    // The added comment line changes the text but not what the shaders do.
    std::ofstream(otherPath, std::ios::binary) << text << "\n// another program\n";
    ID3D10Effect* other = CreateEffect(otherPath);
    ASSERT_NE(other, nullptr);
    // This is the only instance of that text, so releasing it deletes the program while the
    // counters are still running.
    other->Release();
    EXPECT_GT(gl->Counters().glCalls, 20u) << "the link's own calls are counted";
    EXPECT_EQ(gl->Counters().draws, 0u);

    // The cache followed all of it: drawing as before only makes the
    // program current again.
    gl->ResetCounters();
    Clear();
    // Reset again so that the calls made by Clear stay out of the numbers checked below.
    gl->ResetCounters();
    Draw(effect_, nullptr, texture_);
    EXPECT_EQ(gl->Counters().stateChanges, 1u);
    EXPECT_EQ(gl->Counters().draws, 1u);
    // The counters alone would also accept a draw that skipped a needed bind, so the picture is
    // checked too.
    ExpectColors(Sample(kPoints), {kRed, kGreen, kBlue, kWhite, kBlack, kBlack, kBlack});
}

TEST_F(EffectPixels, AlphaToCoverageDropsTransparentTexels) {
    // Left half opaque yellow, right half yellow with alpha 0.
    std::vector<uint8_t> pixels;
    // Each row is two opaque texels and then two with alpha 0. The colour is yellow throughout, so
    // only alpha can make the halves look different.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels.insert(pixels.end(), {255, 255, 0, static_cast<uint8_t>(x < 2 ? 255 : 0)});
    D3D10_TEXTURE2D_DESC desc{
        4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, D3D10_BIND_SHADER_RESOURCE, 0, 0};
    // The row pitch is 4 texels * 4 bytes = 16.
    const D3D10_SUBRESOURCE_DATA data{pixels.data(), 16, 0};
    ID3D10Texture2D* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture2D(&desc, &data, &texture), S_OK);
    ID3D10ShaderResourceView* view = nullptr;
    ASSERT_EQ(device_->CreateShaderResourceView(texture, nullptr, &view), S_OK);
    // The view keeps the texture alive, so the test's own reference can go now.
    texture->Release();

    D3D10_BLEND_DESC blend{};
    blend.AlphaToCoverageEnable = TRUE;
    // The desc was zeroed, and a zero write mask would let no colour through. The factors and
    // operations below also need explicit values, because zero is not a valid member of their
    // enums.
    for (int i = 0; i < 8; ++i) blend.RenderTargetWriteMask[i] = D3D10_COLOR_WRITE_ENABLE_ALL;
    blend.SrcBlend = blend.SrcBlendAlpha = D3D10_BLEND_ONE;
    blend.DestBlend = blend.DestBlendAlpha = D3D10_BLEND_ZERO;
    blend.BlendOp = blend.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    ID3D10BlendState* coverage = nullptr;
    ASSERT_EQ(device_->CreateBlendState(&blend, &coverage), S_OK);

    const Rgb kYellow{255, 255, 0};
    // On the quad x = -0.3 is u = 0.2 and x = 0.3 is u = 0.8, or 0.8 and 3.2 texels across. Linear
    // filtering there blends only texels 0 and 1, or only 2 and 3, so the opaque and transparent
    // halves never mix.
    const std::vector<std::pair<float, float>> points = {{-0.3f, 0.0f}, {0.3f, 0.0f}};
    Clear();
    device_->OMSetBlendState(coverage, nullptr, D3D10_DEFAULT_SAMPLE_MASK);
    Draw(effect_, &kIdentity, view);
    // Alpha 0 covers no samples, so the right half keeps the cleared black. In the second draw,
    // under the default blend state, alpha is ignored and both halves are yellow.
    ExpectColors(Sample(points), {kYellow, kBlack});

    Clear();
    device_->OMSetBlendState(nullptr, nullptr, D3D10_DEFAULT_SAMPLE_MASK);
    Draw(effect_, &kIdentity, view);
    ExpectColors(Sample(points), {kYellow, kYellow});
    coverage->Release();
    view->Release();
}

// A texture that failed to load leaves a null view; sampling it gives zero in
// all four channels, as Direct3D 10 gives for an empty slot: the show's
// surfaces are then black, not the previous draw's texture.
TEST_F(EffectPixels, ANullViewSamplesAsZero) {
    const std::string path = showtest::TempPath("sample_plus_alpha.fx");
    // This effect moves alpha into red, because in an ordinary picture opaque black and all-zero
    // look the same. The temporary stream closes here, before the effect is compiled from the
    // file.
    std::ofstream(path) << R"(
Texture2D DiffuseMap;
SamplerState Linear { Filter = MIN_MAG_MIP_LINEAR; AddressU = Wrap; AddressV = Wrap; };
matrix WVP;
struct VSIn { float3 position : POSITION; float2 texCoord : TEXCOORD; };
struct PSIn { float4 position : SV_Position; float2 texCoord : TEXCOORD0; };
PSIn VS(VSIn input) { PSIn o; o.position = mul(float4(input.position, 1.0f), WVP); o.texCoord = input.texCoord; return o; }
// Alpha shows in red: 1 from an image, 0 from an empty slot.
float4 PS(PSIn input) : SV_Target { float4 s = DiffuseMap.Sample(Linear, input.texCoord); return float4(s.a, s.g, s.b, 1.0f); }
technique10 Tech { pass P0 { SetVertexShader(CompileShader(vs_4_0, VS())); SetGeometryShader(NULL);
                             SetPixelShader(CompileShader(ps_4_0, PS())); } }
)";
    ID3D10Effect* effect = CreateEffect(path);
    ASSERT_NE(effect, nullptr);
    // Starts non-null to prove that the failed load itself clears the pointer. The null it leaves
    // is then what gets drawn.
    ID3D10ShaderResourceView* failed = reinterpret_cast<ID3D10ShaderResourceView*>(1);
    EXPECT_EQ(
        D3DX10CreateShaderResourceViewFromFileW(device_, L"no-such-texture.jpg", nullptr, nullptr, &failed, nullptr),
        D3D10_ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(failed, nullptr);

    // The green quadrant's centre. With alpha shown in red, the image gives (255, 255, 0) there,
    // and an empty slot gives plain black.
    const std::vector<std::pair<float, float>> green = {kPoints[1]};
    Clear();
    // Drawing with the real texture first leaves it bound. If the null view were skipped instead
    // of applied, the second draw would still show yellow.
    Draw(effect, &kIdentity, texture_);
    ExpectColors(Sample(green), {{255, 255, 0}});
    Clear();
    Draw(effect, &kIdentity, failed);
    ExpectColors(Sample(green), {kBlack});
    effect->Release();
}

// Views of image files: identical bytes share one texture, and each view lives
// on its own.
class TextureViews : public EffectPixels {
protected:
    // Writes the picture under `name`, replacing any earlier file there, and loads it. Returns a
    // view the caller must release, or null after recording a failure.
    ID3D10ShaderResourceView* Load(const std::string& name, const uint8_t colors[4][3]) {
        const std::string path = showtest::TempPath(name);
        const std::vector<uint8_t> jpeg = QuadrantJpeg(32, 32, colors);  // not the fixture's own bytes
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        ID3D10ShaderResourceView* view = nullptr;
        EXPECT_EQ(
            D3DX10CreateShaderResourceViewFromFileW(device_, Wide(path).c_str(), nullptr, nullptr, &view, nullptr),
            S_OK);
        return view;
    }

    // The four quadrant centres of the quad at rest, drawn with `view`.
    std::vector<Rgb> Drawn(ID3D10ShaderResourceView* view) {
        Clear();
        Draw(effect_, &kIdentity, view);
        return Sample({kPoints[0], kPoints[1], kPoints[2], kPoints[3]});
    }
};

// The colours of kQuadrants moved round one place. Every quadrant differs from the original, so
// showing the wrong texture fails at all four points.
const uint8_t kTurned[4][3] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

TEST_F(TextureViews, ViewsOfOneFileShareATextureAndAreReleasedAlone) {
    // The cache is shared by the whole process, so decodes are counted from here. Two loads of the
    // same bytes may add just one.
    const uint64_t decodes = d3dx10::TextureCache::Shared().Decodes();
    ID3D10ShaderResourceView* first = Load("shared.jpg", kQuadrants);
    ID3D10ShaderResourceView* second = Load("shared.jpg", kQuadrants);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "each load is its own view";
    // Different views with the same GL texture name: the sharing happens below the view.
    EXPECT_EQ(d3d10gl::GlTextureOf(first), d3d10gl::GlTextureOf(second));
    EXPECT_EQ(d3dx10::TextureCache::Shared().Decodes(), decodes + 1);

    // Either one may go first; the other keeps drawing, and a later load joins it.
    first->Release();
    ExpectColors(Drawn(second), {kRed, kGreen, kBlue, kWhite});
    // Loaded while only the second view keeps the texture alive, so the entry must have survived
    // the release of the first.
    ID3D10ShaderResourceView* third = Load("shared.jpg", kQuadrants);
    ASSERT_NE(third, nullptr);
    second->Release();
    ExpectColors(Drawn(third), {kRed, kGreen, kBlue, kWhite});
    third->Release();

    // With every view gone the texture is gone; another texture may get its GL
    // name, and a new load of the first file must still show the first file.
    ID3D10ShaderResourceView* other = Load("other.jpg", kTurned);
    ID3D10ShaderResourceView* again = Load("shared.jpg", kQuadrants);
    ASSERT_TRUE(other && again);
    // Both views are alive, so equal names would mean that one picture was served for the other.
    EXPECT_NE(d3d10gl::GlTextureOf(other), d3d10gl::GlTextureOf(again));
    ExpectColors(Drawn(again), {kRed, kGreen, kBlue, kWhite});
    ExpectColors(Drawn(other), {kWhite, kRed, kGreen, kBlue});
    other->Release();
    again->Release();
}

TEST_F(TextureViews, DifferentOrChangedBytesGetTheirOwnTexture) {
    // The view stays alive while its file is rewritten below, so a cache keyed by path would hand
    // the old picture to the later load.
    ID3D10ShaderResourceView* original = Load("changing.jpg", kQuadrants);
    ID3D10ShaderResourceView* different = Load("different.jpg", kTurned);
    // The same name rewritten between two loads, to the same size.
    ID3D10ShaderResourceView* changed = Load("changing.jpg", kTurned);
    ASSERT_TRUE(original && different && changed);
    EXPECT_NE(d3d10gl::GlTextureOf(original), d3d10gl::GlTextureOf(different));
    EXPECT_NE(d3d10gl::GlTextureOf(original), d3d10gl::GlTextureOf(changed));
    // Drawn after all the loads, which shows that rewriting the file left the texture already in
    // use untouched.
    ExpectColors(Drawn(original), {kRed, kGreen, kBlue, kWhite});
    ExpectColors(Drawn(different), {kWhite, kRed, kGreen, kBlue});
    ExpectColors(Drawn(changed), {kWhite, kRed, kGreen, kBlue});
    for (ID3D10ShaderResourceView* view : {original, different, changed}) view->Release();
}

}  // namespace
