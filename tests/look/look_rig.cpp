/*
 * Brings up the show's device for a test, reads pixels back as RGB pictures and stores those as
 * PPM files. SetUp fills the global DemoState, and clearing, setting the viewport and reading back
 * all go through the device kept there, so they work only between SetUp and TearDown. A test
 * clears, draws and then reads; StillCamera and ToPixel help it to place objects and to find them
 * again on screen.
 */
#include "look_rig.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/release.h"
#include "d3d10/tools.h"
#include "render/direct3d.h"
#include "render/shared_pipeline.h"
#include "shared/demo_state.h"
#include "tests/support/release_leftovers.h"
#include "tests/support/show_window.h"

namespace looktest {

int Picture::Brightest(int x, int y) const {
    const uint8_t* p = At(x, y);
    // The strongest channel counts rather than the sum, so pure blue at 255 ranks as high as
    // white.
    return std::max({p[0], p[1], p[2]});
}

bool WritePpm(const std::string& path, const Picture& picture) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    return static_cast<bool>(out);
}

bool ReadPpm(const std::string& path, Picture* picture) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> picture->width >> picture->height >> maxValue;
    in.get();  // the one whitespace byte before the pixels
    // A header field that fails to parse leaves the stream failed and is caught here. The side
    // limit is checked before the buffer is sized, which keeps it to 4096 x 4096 x 3 bytes.
    if (!in || magic != "P6" || maxValue != 255 || picture->width <= 0 || picture->height <= 0 ||
        picture->width > 4096 || picture->height > 4096)
        return false;
    picture->rgb.resize(static_cast<size_t>(picture->width) * picture->height * 3);
    in.read(reinterpret_cast<char*>(picture->rgb.data()), static_cast<std::streamsize>(picture->rgb.size()));
    // A file with too few pixel bytes is refused; bytes after the last pixel are not looked at.
    return in.gcount() == static_cast<std::streamsize>(picture->rgb.size());
}

Camera StillCamera(D3DXVECTOR3 eye, D3DXVECTOR3 target) {
    Camera camera;
    camera.mode = 0;
    camera.eye = eye;
    camera.target = target;
    // The matrices are built last, from the eye and target just set.
    camera.BuildMatrices();
    return camera;
}

// Multiplies the point as a row vector, divides by w and flips y, since clip space points up and
// pixel rows go down. Clip x and y of 0 land at (400, 300). The point must not have w = 0, and a
// smaller viewport does not change the scale used here.
void ToPixel(const D3DXMATRIX& wvp, D3DXVECTOR3 world, float* x, float* y) {
    const float in[4] = {world.x, world.y, world.z, 1.0f};
    float clip[4] = {};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) clip[c] += in[r] * (&wvp._11)[r * 4 + c];
    *x = (clip[0] / clip[3] + 1.0f) * 0.5f * 800.0f;
    *y = (1.0f - clip[1] / clip[3]) * 0.5f * 600.0f;
}

void LookTest::SetUp() {
    // Taken before the device is made, so GL errors during setup count against the test as well.
    glErrorsAtStart_ = d3d10gl::GlErrorCount();
    DemoState = DemoStateRecord{};
    DemoState.window = showtest::PopupWindow();
    ASSERT_NE(DemoState.window, nullptr);
    ASSERT_TRUE(InitializeDirect3D());
    ASSERT_TRUE(CreateSharedPipeline());
    ClearFrame();
}

void LookTest::TearDown() {
    ReleaseObjects();
    showtest::ReleaseWhatReleaseObjectsLeaves();
    // Emptied after the releases, because the record holds the pointer to the device.
    DemoState = DemoStateRecord{};
    EXPECT_EQ(d3d10gl::GlErrorCount(), glErrorsAtStart_) << "GL reported errors (see stderr)";
}

void LookTest::ClearFrame() {
    const float black[4] = {0, 0, 0, 1};
    DemoState.device->ClearRenderTargetView(DemoState.renderTargetView, black);
    DemoState.device->ClearDepthStencilView(DemoState.depthStencilView, D3D10_CLEAR_DEPTH | D3D10_CLEAR_STENCIL, 1.0f,
                                            0);
}

// The viewport starts at the top-left corner, so Read with the same size returns just the area
// drawn to.
void LookTest::SetViewport(int width, int height) {
    const D3D10_VIEWPORT viewport{0, 0, static_cast<UINT>(width), static_cast<UINT>(height), 0.0f, 1.0f};
    DemoState.device->RSSetViewports(1, &viewport);
}

Picture LookTest::Read(int width, int height) { return ReadRect(0, 0, width, height); }

Picture LookTest::ReadRect(int left, int top, int width, int height) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    Picture picture;
    EXPECT_TRUE(d3d10gl::ReadBackBuffer(DemoState.device, &w, &h, &rgba));
    // A back buffer that is too small gives an empty picture of size 0 x 0. Callers should check
    // the size first, as At would index an empty vector.
    if (w < left + width || h < top + height) return picture;
    picture.width = width;
    picture.height = height;
    // Rows are w pixels apart in the buffer, not width, and alpha is dropped. With w = 800, pixel
    // (2, 1) starts at byte (800 + 2) * 4 = 3208.
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            for (int c = 0; c < 3; ++c) picture.rgb.push_back(rgba[(static_cast<size_t>(y) * w + x) * 4 + c]);
    return picture;
}

}  // namespace looktest
