// The render size: how SHOW_RENDER_SIZE reads, which targets and viewports are
// drawn with more pixels while the show reads back its own sizes, how Present
// filters a larger picture down, and storage GL cannot give.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "d3d10/device.h"
#include "d3d10/render_scale.h"
#include "d3d10/texture.h"
#include "gl_device_fixture.h"
#include "tests/support/sanitizer.h"
#include "tests/support/scoped_env.h"
#include "win32/sdl_window.h"
#include "win32/viewer_controls.h"

namespace d3d10test {
namespace {

using d3d10gl::RenderSize;

// ---- Reading the setting (no GL) ---------------------------------------------

struct TextCase {
    // size stays unset for native as well as for refused text, so valid and native must be read
    // first to tell the two apart.
    const char* text;
    bool valid;
    bool native;
    RenderSize size;
};

// The limit is inclusive: 16384 is read, and the next even number, 16386, is refused. The
// separator may be x or X, but the word native must be in lower case. Signs, blanks and trailing
// characters are refused, though the usual C number parsers would let some of them through, and
// 99999999999 must not wrap into a valid 32-bit number.
TEST(RenderSizeText, ReadsNativeAndEvenSizesUpTo16384) {
    const TextCase cases[] = {
        {"native", true, true, {}},
        {"1440x1080", true, false, {1440, 1080}},
        {"800X600", true, false, {800, 600}},
        {"2x2", true, false, {2, 2}},
        {"16384x16384", true, false, {16384, 16384}},
        {"1920x1080", true, false, {1920, 1080}},  // any aspect: Present fits the show's
        {"", false, false, {}},
        {"Native", false, false, {}},
        {"0x600", false, false, {}},
        {"800x0", false, false, {}},
        {"801x600", false, false, {}},
        {"800x601", false, false, {}},
        {"16386x600", false, false, {}},
        {"99999999999x600", false, false, {}},
        {"-800x600", false, false, {}},
        {"+800x600", false, false, {}},
        {"800x+600", false, false, {}},
        {"800x600x", false, false, {}},
        {"800 x 600", false, false, {}},
        {"800x", false, false, {}},
        {"x600", false, false, {}},
        {"1e3x600", false, false, {}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        const d3d10gl::RenderSizeText parsed = d3d10gl::ParseRenderSize(c.text);
        EXPECT_EQ(parsed.valid, c.valid);
        EXPECT_EQ(parsed.native, c.native);
        EXPECT_EQ(parsed.size, c.size);
    }
}

// The tighter side decides: 1366 x 768 is limited by its height (768 * 4 / 3 = 1024) and 1280 x
// 1024 by its width (1280 * 3 / 4 = 960). Odd results go down to even ones, as 801 x 601 gives 800
// x 600. Above the limit both sides shrink together, so 32768 x 24576 keeps its aspect at 16384 x
// 12288. An empty display gives an unset size.
TEST(RenderSizeText, NativeIsTheLargestEvenFourByThreeAreaOfTheDisplay) {
    const struct {
        int width, height;
        RenderSize expected;
    } cases[] = {
        {1920, 1080, {1440, 1080}},
        {3840, 2160, {2880, 2160}},
        {1366, 768, {1024, 768}},
        {1280, 1024, {1280, 960}},
        {801, 601, {800, 600}},
        {32768, 24576, {16384, 12288}},
        {0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(d3d10gl::NativeRenderSize(c.width, c.height), c.expected);
    }
}

TEST(RenderSizeText, AToolsChoiceComesFirstAndABadValueIsOneWarningLine) {
    showtest::ScopedEnv env("SHOW_RENDER_SIZE");
    env.Set("1600x1200");
    EXPECT_EQ(d3d10gl::RequestedRenderSize(), (RenderSize{1600, 1200}));
    d3d10gl::SetRenderSize({1024, 768});
    EXPECT_EQ(d3d10gl::RequestedRenderSize(), (RenderSize{1024, 768}));
    // An empty size takes the tool's choice back, so that the environment counts again. Without
    // this the 1024 x 768 set above would hide the bad value tested below.
    d3d10gl::SetRenderSize({});
    env.Set(nullptr);
    EXPECT_EQ(d3d10gl::RequestedRenderSize(), RenderSize{});

    env.Set("1601x1200");
    testing::internal::CaptureStderr();
    const RenderSize bad = d3d10gl::RequestedRenderSize();
    // Asked a second time inside the same capture, to show that the warning is not repeated.
    const RenderSize again = d3d10gl::RequestedRenderSize();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bad, RenderSize{});
    EXPECT_EQ(again, RenderSize{});
    EXPECT_NE(said.find("SHOW_RENDER_SIZE=1601x1200"), std::string::npos) << said;
    EXPECT_NE(said.find("800x600"), std::string::npos) << said;
    // The first line break must be the last character, which means exactly one line. On empty
    // output both sides would be npos and match, so the searches above are what prove that
    // something was printed.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line, once: " << said;
}

TEST(RenderSizeText, ASizeAboveGlsLimitIsRefusedWithOneLine) {
    testing::internal::CaptureStderr();
    // The last argument is GL's largest texture side. 8192 is above 4096 and is refused with an
    // unset size, which means no scaling; 4096 itself, tried below, is accepted.
    EXPECT_EQ(d3d10gl::ChooseRenderSize({8192, 6144}, 800, 600, 4096), RenderSize{});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("8192x6144"), std::string::npos) << said;
    EXPECT_NE(said.find("4096"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;

    EXPECT_EQ(d3d10gl::ChooseRenderSize({4096, 3072}, 800, 600, 4096), (RenderSize{4096, 3072}));
    EXPECT_EQ(d3d10gl::ChooseRenderSize({800, 600}, 800, 600, 4096), RenderSize{}) << "the show's own: no scaling";
    EXPECT_EQ(d3d10gl::ChooseRenderSize({}, 800, 600, 4096), RenderSize{});
}

// The edges are rounded and the width is their difference. At 3.6 times, pixel 0 covers 0 to 3.6,
// rounded to 0 to 4, and pixel 1 covers 3.6 to 7.2, rounded to 4 to 7, so it is 3 wide. Rounding
// each width by itself would give 4 and 4, and a row of rectangles would drift or overlap. An
// unset size leaves rectangles as they are.
TEST(RenderScale, ScalesBothEdgesSoThatRectanglesStaySideBySide) {
    const struct {
        RenderSize drawn;
        d3d10gl::PixelRect in, out;
    } cases[] = {
        {{1440, 1080}, {0, 0, 800, 600}, {0, 0, 1440, 1080}},
        {{1440, 1080}, {400, 300, 400, 300}, {720, 540, 720, 540}},
        {{2880, 2160}, {0, 0, 1, 1}, {0, 0, 4, 4}},  // 3.6 rounds to 4...
        {{2880, 2160}, {1, 1, 1, 1}, {4, 4, 3, 3}},  // ...and the next one starts there
        {{1600, 1200}, {-10, 5, 20, 10}, {-20, 10, 40, 20}},
        {{800, 600}, {3, 4, 5, 6}, {3, 4, 5, 6}},
        {{}, {3, 4, 5, 6}, {3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        const d3d10gl::RenderScale scale(800, 600, c.drawn);
        const d3d10gl::PixelRect r = scale.Scale(c.in.x, c.in.y, c.in.width, c.in.height);
        EXPECT_EQ((std::array<int, 4>{r.x, r.y, r.width, r.height}),
                  (std::array<int, 4>{c.out.x, c.out.y, c.out.width, c.out.height}))
            << c.drawn.width << "x" << c.drawn.height << " of " << c.in.x << "," << c.in.y;
    }
}

// Sizes between the picture and the fit, in the order they are drawn. 2880 is more than twice 800,
// so it halves to 1440; that is not, so halving ends and a step up to 1600 follows. The last blit
// is then exactly two to one, where a linear filter weighs each group of four pixels equally. 3200
// halves straight to 1600 and needs no step up.
TEST(FilterSteps, HalveWhileMoreThanTwiceThenUpToTwiceTheFit) {
    using Steps = std::vector<std::array<int, 2>>;
    const auto steps = [](int w, int h, int fw, int fh) {
        Steps out;
        for (const d3d10gl::PixelSize& s : d3d10gl::FilterSteps(w, h, fw, fh)) out.push_back({s.width, s.height});
        return out;
    };
    EXPECT_EQ(steps(800, 600, 800, 600), Steps{});
    EXPECT_EQ(steps(1600, 1200, 800, 600), Steps{});
    EXPECT_EQ(steps(800, 600, 1440, 1080), Steps{}) << "drawn up: one linear blit";
    EXPECT_EQ(steps(1440, 1080, 800, 600), (Steps{{1600, 1200}}));
    EXPECT_EQ(steps(2880, 2160, 800, 600), (Steps{{1440, 1080}, {1600, 1200}}));
    EXPECT_EQ(steps(3200, 2400, 800, 600), (Steps{{1600, 1200}}));
    EXPECT_EQ(steps(16384, 12288, 800, 600),
              (Steps{{8192, 6144}, {4096, 3072}, {2048, 1536}, {1024, 768}, {1600, 1200}}));
    // Each side is judged alone: 3200 halves to 1600, while 600 already equals the fit and is not
    // doubled.
    EXPECT_EQ(steps(3200, 600, 800, 600), (Steps{{1600, 600}})) << "another aspect: the long way only";
    // Any size is more than twice zero, so the halving rule alone could not settle this case.
    EXPECT_EQ(steps(1600, 1200, 0, 0), Steps{}) << "no window";
}

// ---- On the device -------------------------------------------------------------

// The fixture's device (an 800 x 600 swap chain, a depth buffer of its size,
// one full viewport) made at a render size each test chooses.
class ScaledDeviceTest : public GlDeviceTest {
protected:
    // Empty on purpose: the render size has to be set before the device is made, so each test
    // calls MakeAt instead.
    void SetUp() override {}
    // The base part runs only if a device was made, since a test may end before MakeAt or fail in
    // it. The render size outlives the fixture and is reset in either case.
    void TearDown() override {
        if (device != nullptr) GlDeviceTest::TearDown();
        d3d10gl::SetRenderSize({});
    }
    // The order matters: the base SetUp makes the swap chain and depth buffer, and their storage
    // takes the size chosen here. Callers wrap the call in ASSERT_NO_FATAL_FAILURE, because an
    // ASSERT failing inside a helper returns from the helper only.
    void MakeAt(RenderSize size) {
        d3d10gl::SetRenderSize(size);
        GlDeviceTest::SetUp();
    }
    static d3d10gl::Texture2D* Ours(ID3D10Resource* resource) { return dynamic_cast<d3d10gl::Texture2D*>(resource); }
    // The pointer returned carries no reference of its own, so callers must not release it or use
    // it after the swap chain has gone.
    d3d10gl::Texture2D* BackBuffer() {
        ID3D10Texture2D* texture = nullptr;
        EXPECT_EQ(swapChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&texture)), S_OK);
        texture->Release();  // the swap chain keeps it
        return Ours(texture);
    }
    ID3D10Texture2D* MakeTexture(UINT width, UINT height, UINT bind, DXGI_FORMAT format) {
        const D3D10_TEXTURE2D_DESC desc = TextureDesc(width, height, format, bind);
        ID3D10Texture2D* texture = nullptr;
        EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, &texture), S_OK);
        if (texture != nullptr) owned.push_back(texture);
        return texture;
    }
    // The size of the GL storage, which can differ from the one GetDesc reports; the tests compare
    // the two.
    std::array<int, 2> GlSize(ID3D10Texture2D* texture) {
        return {Ours(texture)->GlWidth(), Ours(texture)->GlHeight()};
    }
    // Drawn with whatever viewport, targets and depth contents are current, so a second quad at
    // the same z fails the LESS test unless the depth is cleared between them.
    void DrawQuad(float z, float r, float g, float b) {
        BindVertices(FullQuad(z), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        SetTint(r, g, b, 1);
        device->Draw(4, 0);
    }
};

TEST_F(ScaledDeviceTest, TargetsOfTheBackBuffersSizeAreDrawnLargerAndReadBackAsMade) {
    ASSERT_NO_FATAL_FAILURE(MakeAt({1600, 1200}));
    DXGI_SWAP_CHAIN_DESC chain{};
    ASSERT_EQ(swapChain->GetDesc(&chain), S_OK);
    EXPECT_EQ(chain.BufferDesc.Width, 800u);
    EXPECT_EQ(chain.BufferDesc.Height, 600u);
    D3D10_TEXTURE2D_DESC desc{};
    BackBuffer()->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 800u);
    EXPECT_EQ(desc.Height, 600u);
    depthBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 800u);

    EXPECT_EQ((std::array<int, 2>{BackBuffer()->GlWidth(), BackBuffer()->GlHeight()}),
              (std::array<int, 2>{1600, 1200}));
    EXPECT_EQ(GlSize(depthBuffer), (std::array<int, 2>{1600, 1200}));
    // Drawn into at the show's size: scaled. Only sampled, or of another size: as made.
    EXPECT_EQ(GlSize(MakeTexture(800, 600, D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE,
                                 DXGI_FORMAT_R8G8B8A8_UNORM)),
              (std::array<int, 2>{1600, 1200}));
    EXPECT_EQ(GlSize(MakeTexture(800, 600, D3D10_BIND_SHADER_RESOURCE, DXGI_FORMAT_R8G8B8A8_UNORM)),
              (std::array<int, 2>{800, 600}));
    EXPECT_EQ(GlSize(MakeTexture(256, 256, D3D10_BIND_RENDER_TARGET, DXGI_FORMAT_R8G8B8A8_UNORM)),
              (std::array<int, 2>{256, 256}));
    // This has as many pixels as the back buffer but its sides swapped, so it shows that width and
    // height must both match.
    EXPECT_EQ(GlSize(MakeTexture(600, 800, D3D10_BIND_DEPTH_STENCIL, DXGI_FORMAT_D24_UNORM_S8_UINT)),
              (std::array<int, 2>{600, 800}));
}

TEST_F(ScaledDeviceTest, NativeIsTheFourByThreeAreaOfTheWindowsDisplay) {
    showtest::ScopedEnv env("SHOW_RENDER_SIZE");
    env.Set("native");
    // The empty size leaves no tool's choice, so the variable set just above decides. It has to be
    // set before the device is made.
    ASSERT_NO_FATAL_FAILURE(MakeAt({}));
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0) << SDL_GetError();
    const RenderSize native = d3d10gl::NativeRenderSize(mode.w, mode.h);
    ASSERT_TRUE(native.IsSet());
    EXPECT_EQ((std::array<int, 2>{BackBuffer()->GlWidth(), BackBuffer()->GlHeight()}),
              (std::array<int, 2>{native.width, native.height}))
        << "display " << mode.w << "x" << mode.h;
}

// F11 (the viewer's switch) takes the window from 800 x 600 to the whole
// display and back: from then on a native render size follows the window,
// the back buffer and the depth buffer with it, at the present after the
// window changed. The window is left as it was, 800 x 600.
TEST_F(ScaledDeviceTest, NativeFollowsTheWindowOnceTheViewerSwitchesIt) {
    showtest::ScopedEnv env("SHOW_RENDER_SIZE");
    env.Set("native");
    ASSERT_NO_FATAL_FAILURE(MakeAt({}));
    SDL_Window* window = platform::SdlWindowFromHwnd(d3d10test::TestWindow());
    ASSERT_NE(window, nullptr);
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    const RenderSize onDisplay = d3d10gl::NativeRenderSize(display.w, display.h);
    // If the two sizes were equal, the checks in the loop would pass even if nothing followed the
    // window.
    ASSERT_NE(onDisplay, (RenderSize{800, 600})) << "the display must differ from the window for this test";
    platform::UseViewerControls(true);
    // Puts a key press for this window into SDL's queue and then empties the message queue, so
    // that the press has been handled before the next Present. A failing ASSERT leaves only this
    // lambda, hence the wrapper where it is called.
    auto pressF11 = [&] {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(window);
        event.key.keysym.sym = SDLK_F11;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    };
    auto sizes = [&] {
        return std::array<int, 4>{BackBuffer()->GlWidth(), BackBuffer()->GlHeight(), GlSize(depthBuffer)[0],
                                  GlSize(depthBuffer)[1]};
    };
    const std::array<int, 4> atDisplay{onDisplay.width, onDisplay.height, onDisplay.width, onDisplay.height};
    const std::array<int, 4> atWindow{800, 600, 800, 600};
    EXPECT_EQ(sizes(), atDisplay) << "native starts from the display";
    // Even turns go to the whole display and odd ones back. The first turn changes no size, since
    // native had already started from the display; the second is the first to show the targets
    // following the window.
    const std::array<int, 4> expected[] = {atDisplay, atWindow, atDisplay, atWindow};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NO_FATAL_FAILURE(pressF11());
        // The targets change size at a present and not at the key press, so sizes() is read only
        // after this.
        ASSERT_EQ(swapChain->Present(0, 0), S_OK);
        EXPECT_EQ(sizes(), expected[i]);
        // Drawn at the new size, as the show draws a frame: the full quad
        // reaches every corner of the larger or smaller targets.
        ClearColor(0, 0, 0, 1);
        // Each turn draws its quad at depth 0.5, and 0.5 is not less than 0.5, so a depth kept
        // from an earlier turn would hide it.
        device->ClearDepthStencilView(depthView, D3D10_CLEAR_DEPTH | D3D10_CLEAR_STENCIL, 1.0f, 0);
        DrawQuad(0.5f, 1, 0, 0);
        EXPECT_EQ(Pixel(0, 0), (Rgba{255, 0, 0, 255}));
        // Pixel counts in the target's own pixels, so the far corner moves with the size: (799,
        // 599) when the targets are 800 x 600.
        EXPECT_EQ(Pixel(expected[i][0] - 1, expected[i][1] - 1), (Rgba{255, 0, 0, 255}));
    }
    // The controls are a setting outside the fixture and are switched off for later tests. The
    // four presses, an even number, have already put the window back.
    platform::UseViewerControls(false);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

TEST_F(ScaledDeviceTest, ViewportsAreScaledOnScaledTargetsAndReadBackAsSet) {
    ASSERT_NO_FATAL_FAILURE(MakeAt({1600, 1200}));
    const D3D10_VIEWPORT part{100, 50, 400, 300, 0.0f, 1.0f};
    device->RSSetViewports(1, &part);
    // Goes in as the room in the array and comes back as the number of viewports.
    UINT count = 1;
    D3D10_VIEWPORT read{};
    device->RSGetViewports(&count, &read);
    // The corner fields are signed and the size fields are not, so the casts let all four share
    // one array.
    EXPECT_EQ((std::array<UINT, 4>{static_cast<UINT>(read.TopLeftX), static_cast<UINT>(read.TopLeftY), read.Width,
                                   read.Height}),
              (std::array<UINT, 4>{100, 50, 400, 300}));

    DrawQuad(0.5f, 1, 0, 0);
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(d3d10gl::ReadBackBuffer(device, &width, &height, &rgba));
    ASSERT_EQ(width, 1600);
    ASSERT_EQ(height, 1200);
    const Rgba red{255, 0, 0, 255}, black{0, 0, 0, 255};
    // Twice the size turns 100, 50, 400, 300 into 200, 100, 800, 600. The first pixel inside is
    // (200, 100) and the last (999, 699); the four probes after them are one pixel outside each
    // edge.
    EXPECT_EQ(Pixel(200, 100), red);
    EXPECT_EQ(Pixel(999, 699), red);
    EXPECT_EQ(Pixel(199, 100), black);
    EXPECT_EQ(Pixel(200, 99), black);
    EXPECT_EQ(Pixel(1000, 699), black);
    EXPECT_EQ(Pixel(999, 700), black);

    // The depth buffer is as large: a farther quad stays behind everywhere.
    const D3D10_VIEWPORT full{0, 0, 800, 600, 0.0f, 1.0f};
    device->RSSetViewports(1, &full);
    DrawQuad(0.2f, 0, 1, 0);
    DrawQuad(0.8f, 0, 0, 1);
    // The corner lies beyond 800 x 600, so it is right only if both the colour and the depth
    // storage were enlarged. Blue here would mean that the depth test did not reach it.
    EXPECT_EQ(Pixel(1599, 1199), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(0, 0), (Rgba{0, 255, 0, 255}));

    // A target of another size keeps the viewport as given.
    ID3D10Texture2D* other = MakeTexture(256, 256, D3D10_BIND_RENDER_TARGET, DXGI_FORMAT_R8G8B8A8_UNORM);
    ID3D10RenderTargetView* otherView = nullptr;
    ASSERT_EQ(device->CreateRenderTargetView(other, nullptr, &otherView), S_OK);
    owned.push_back(otherView);
    // Bound without a depth view, so the scaled depth buffer plays no part in this draw.
    device->OMSetRenderTargets(1, &otherView, nullptr);
    const float clear[4] = {0, 0, 0, 1};
    device->ClearRenderTargetView(otherView, clear);
    const D3D10_VIEWPORT corner{0, 0, 128, 128, 0.0f, 1.0f};
    device->RSSetViewports(1, &corner);
    DrawQuad(0.5f, 1, 1, 1);
    EXPECT_EQ(Pixel(127, 127), (Rgba{255, 255, 255, 255}));
    // Had the viewport been doubled here too, it would cover all 256 x 256 pixels and this one
    // would be white.
    EXPECT_EQ(Pixel(128, 128), black);
}

// A one-pixel checker in the upper half of the back buffer, black below.
void PaintChecker(d3d10gl::Texture2D* backBuffer) {
    // Uses the storage size and not the 800 x 600 of the description, so the squares are single
    // drawn pixels at any render size.
    const int width = backBuffer->GlWidth(), height = backBuffer->GlHeight();
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = y < height / 2 && (x + y) % 2 == 0 ? 255 : 0;
            p[3] = 255;
        }
    // Writes through GL directly, past the device, and leaves no 2D texture bound. A caller has to
    // call ForgetGlState before using the device again.
    glBindTexture(GL_TEXTURE_2D, backBuffer->Name());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

struct WindowPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

void ReadWindowAtPresent(ID3D10Device* device, void* user) {
    auto* picture = static_cast<WindowPicture*>(user);
    static_cast<d3d10gl::Device*>(d3d10gl::AsGlDevice(device))
        ->ReadWindow(&picture->width, &picture->height, &picture->rgba);
}

// The checker painted into the back buffer, presented, and the window read at
// that present.
WindowPicture PresentChecker(ID3D10Device* device, IDXGISwapChain* swapChain, d3d10gl::Texture2D* backBuffer) {
    PaintChecker(backBuffer);
    // Needed because PaintChecker changed the texture binding without the device knowing.
    d3d10gl::ForgetGlState(device);
    WindowPicture picture;
    d3d10gl::SetPresentObserver(ReadWindowAtPresent, &picture);
    EXPECT_EQ(swapChain->Present(0, 0), S_OK);
    // The observer holds the address of the local picture, so it must be cleared before this
    // function returns.
    d3d10gl::SetPresentObserver(nullptr, nullptr);
    return picture;
}

class PresentFilterTest : public ScaledDeviceTest, public ::testing::WithParamInterface<RenderSize> {};

TEST_P(PresentFilterTest, EveryPixelCountsAtAnyRatio) {
    ASSERT_NO_FATAL_FAILURE(MakeAt(GetParam()));
    const WindowPicture window = PresentChecker(device, swapChain, BackBuffer());
    ASSERT_EQ(window.width, kWidth);
    ASSERT_EQ(window.height, kHeight);

    const bool sameSize = GetParam().width == kWidth;
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        // Rows 298 to 301 are left out, because a filter may mix grey and black there.
        if (y >= kHeight / 2 - 2 && y <= kHeight / 2 + 1) continue;  // the edge of the checker
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &window.rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            // One to one the checker itself; filtered down an even grey, never a stripe of it.
            const int want = y >= kHeight / 2 ? 0 : sameSize ? ((x + y) % 2 == 0 ? 255 : 0) : 128;
            // A whole ratio such as 1600 / 800 averages evenly, and one level is left for rounding
            // 127.5. At 1440 or 2880 the remainder is not zero (640 and 480): the step up to 1600
            // weighs pixels unevenly, so up to 6 levels are allowed. Black and the one-to-one
            // checker must match exactly.
            const int slack = y >= kHeight / 2 || sameSize ? 0 : GetParam().width % kWidth == 0 ? 1 : 6;
            // Wrong pixels are counted and checked once below, so a bad picture gives one failure
            // and not up to hundreds of thousands.
            if (std::abs(p[0] - want) > slack || p[1] != p[0] || p[2] != p[0]) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels off the expected picture";
}

INSTANTIATE_TEST_SUITE_P(Ratios, PresentFilterTest,
                         ::testing::Values(RenderSize{800, 600}, RenderSize{1600, 1200}, RenderSize{1440, 1080},
                                           RenderSize{2880, 2160}),
                         [](const ::testing::TestParamInfo<RenderSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// A window of another size takes other steps: those no longer needed go, and
// the picture is still every pixel's average.
TEST_F(ScaledDeviceTest, TheStepsFollowTheWindowsSize) {
    ASSERT_NO_FATAL_FAILURE(MakeAt({2880, 2160}));
    SDL_Window* window = platform::SdlWindowFromHwnd(TestWindow());
    ASSERT_NE(window, nullptr);
    // From 2880 the steps are 1440, 1600 for a window 800 wide; 1440, 720, 800 for 400; and just
    // 1440, exactly twice the fit, for 720. Going back to 800 at the end shows that steps given up
    // can be made again.
    const struct { int width, height; } sizes[] = {{800, 600}, {400, 300}, {720, 540}, {800, 600}};  // 2, 3, 1, 2 steps
    // (The offscreen driver's surface does not grow past the window's first size.)
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        SDL_SetWindowSize(window, size.width, size.height);
        const WindowPicture picture = PresentChecker(device, swapChain, BackBuffer());
        ASSERT_EQ(picture.width, size.width);
        ASSERT_EQ(picture.height, size.height);
        // The upper half's middle: grey.
        const uint8_t* p = &picture.rgba[(static_cast<size_t>(size.height / 4) * size.width + size.width / 2) * 4];
        EXPECT_NEAR(p[0], 128, 6);
    }
}

// The address space is capped in a child of its own: llvmpipe then cannot
// have the storage, as a driver out of memory cannot.
void CreateUnderAddressSpaceCap(ID3D10Device* device, DXGI_FORMAT format, UINT bind) {
    long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) std::_Exit(3);
    std::fclose(statm);
    // The first field of statm is the process's whole address space in pages, counted here as 4096
    // bytes each. The cap leaves 64 MiB above that, while the texture needs 8192 * 8192 * 4 bytes
    // = 256 MiB.
    const rlim_t cap = static_cast<rlim_t>(pages) * 4096 + (64u << 20);
    const rlimit limit{cap, cap};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
    const D3D10_TEXTURE2D_DESC desc = TextureDesc(8192, 8192, format, bind);  // 256 MiB
    ID3D10Texture2D* texture = nullptr;
    const HRESULT result = device->CreateTexture2D(&desc, nullptr, &texture);
    // _Exit skips destructors and exit handlers, which might need memory that the cap no longer
    // allows. The texture pointer must also still be null, not only the result right.
    std::_Exit(result == E_OUTOFMEMORY && texture == nullptr ? 0 : 1);
}

TEST_F(ScaledDeviceTest, StorageGlCannotGiveIsOutOfMemory) {
    if (kUnderAsan) GTEST_SKIP() << "AddressSanitizer cannot run under an address-space cap";
    // In this style the child starts the test program afresh and runs this test up to the
    // EXPECT_EXIT, so it makes its own device and does not inherit GL state through a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_NO_FATAL_FAILURE(MakeAt({}));
    EXPECT_EXIT(CreateUnderAddressSpaceCap(device, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_BIND_RENDER_TARGET),
                ::testing::ExitedWithCode(0), "");
    // Depth storage is tried apart from colour, each in a new child, because a process that has
    // run the function has already ended.
    EXPECT_EXIT(CreateUnderAddressSpaceCap(device, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D10_BIND_DEPTH_STENCIL),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace d3d10test
