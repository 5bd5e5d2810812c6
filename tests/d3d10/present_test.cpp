// Present: the frame reaches the window the right way up, the observer sees
// it first, the stepped clock moves and the counters start again.
#include <gtest/gtest.h>

#include <cstring>

#include "d3d10/device.h"
#include "d3d10/swap_chain.h"
#include "d3d10/tools.h"
#include "gl_device_fixture.h"
#include "win32/platform_clock.h"

namespace d3d10test {
namespace {

// Filled by Capture at each present and read by the test after Present returns. calls adds up over
// the whole test.
struct WindowCapture {
    int calls = 0;
    ID3D10Device* device = nullptr;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint64_t drawsSeen = 0;

    // Rows are packed with no padding, four bytes a pixel, top row first: At(400, 100) in a
    // picture 800 wide starts at byte (100 * 800 + 400) * 4 = 321600. The point must lie inside a
    // picture already captured, so the tests assert the call count or the size before they look.
    Rgba At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// user is the WindowCapture handed to SetPresentObserver, so that object has to live as long as
// the observer is set.
void Capture(ID3D10Device* device, void* user) {
    auto* capture = static_cast<WindowCapture*>(user);
    ++capture->calls;
    capture->device = device;
    // The count has to be copied here, inside the callback: once Present has returned, the
    // device's own counter reads 0 again.
    capture->drawsSeen = d3d10gl::AsGlDevice(device)->Counters().draws;
    static_cast<d3d10gl::Device*>(d3d10gl::AsGlDevice(device))
        ->ReadWindow(&capture->width, &capture->height, &capture->pixels);
}

class PresentTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        d3d10gl::SetPresentObserver(Capture, &capture);
    }
    // The observer and the clock are settings outside the fixture. The observer holds a pointer to
    // the capture member, so it must be cleared before this object goes, and a stepped clock left
    // on would carry over into later tests.
    void TearDown() override {
        d3d10gl::SetPresentObserver(nullptr, nullptr);
        platform::UseMonotonicClock();
        GlDeviceTest::TearDown();
    }
    WindowCapture capture;
};

TEST_F(PresentTest, TheWindowShowsTheFrameTopRowFirst) {
    ClearColor(0, 0, 1, 1);
    // Red over the upper half of the frame.
    BindVertices({{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 0, 0}, {-1, 0, 0.5f, 0, 0}, {1, 0, 0.5f, 0, 0}},
                 D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    SetTint(1, 0, 0, 1);
    device->Draw(4, 0);
    ASSERT_EQ(swapChain->Present(0, 0), S_OK);

    ASSERT_EQ(capture.calls, 1);
    EXPECT_EQ(capture.device, device);
    EXPECT_EQ(capture.drawsSeen, 1u) << "observed before the counters restart";
    ASSERT_EQ(capture.width, kWidth);
    ASSERT_EQ(capture.height, kHeight);
    // Row 100 lies in the red half (rows 0 to 299) and row 500 in the blue one. A picture shown
    // upside down would swap the two colours, so this pair of probes catches it.
    EXPECT_EQ(capture.At(400, 100), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(capture.At(400, 500), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(d3d10gl::AsGlDevice(device)->Counters().draws, 0u);
}

TEST_F(PresentTest, AnUnseenWindowKeepsItsPictureWhileTheObserverGetsEachFrame) {
    ClearColor(1, 0, 0, 1);
    ASSERT_EQ(swapChain->Present(0, 0), S_OK);
    ASSERT_EQ(capture.calls, 1);
    ASSERT_EQ(capture.At(400, 300), (Rgba{255, 0, 0, 255}));

    d3d10gl::SetWindowUnseen(true);
    ClearColor(0, 1, 0, 1);
    // The result is kept and asserted only after SetWindowUnseen(false): a failing ASSERT returns
    // from the test at once and would leave the setting on for the tests that follow.
    const HRESULT presented = swapChain->Present(0, 0);
    int width = 0, height = 0;
    std::vector<uint8_t> frame;
    const bool read = d3d10gl::ReadBackBuffer(device, &width, &height, &frame);
    d3d10gl::SetWindowUnseen(false);
    ASSERT_EQ(presented, S_OK);
    EXPECT_EQ(capture.calls, 2);
    // The window still shows the first frame's red while the back buffer, read below, holds the
    // second frame's green. Both are needed to tell a skipped window from a skipped frame.
    EXPECT_EQ(capture.At(400, 300), (Rgba{255, 0, 0, 255})) << "nothing is drawn into the window";
    ASSERT_TRUE(read);
    ASSERT_EQ(frame.size(), static_cast<size_t>(kWidth) * kHeight * 4);
    EXPECT_EQ((Rgba{frame[0], frame[1], frame[2], frame[3]}), (Rgba{0, 255, 0, 255}));
}

TEST_F(PresentTest, EachPresentStepsTheClockOnce) {
    platform::UseSteppedClock(60, 1, 100);
    LARGE_INTEGER before{}, after{};
    // Read after the clock is switched, so both readings come from the stepped clock and their
    // difference is the number of presents, 2, wherever the count starts.
    QueryPerformanceCounter(&before);
    swapChain->Present(0, 0);
    swapChain->Present(0, 0);
    QueryPerformanceCounter(&after);
    EXPECT_EQ(after.QuadPart - before.QuadPart, 2);
    EXPECT_EQ(capture.calls, 2);
}

// A frame stepped through keeps every call but its pixels: its clears,
// draws and picture are dropped, while a buffer it maps and writes holds the
// new bytes for the next drawn frame, and the clock and observer see it.
TEST_F(PresentTest, AFrameSteppedThroughDrawsNothingButKeepsItsWrites) {
    // This frame is drawn normally and leaves blue in both the window and the back buffer. The
    // later checks rely on it: red in either would mean that the stepped clear got through.
    ClearColor(0, 0, 1, 1);
    ASSERT_EQ(swapChain->Present(0, 0), S_OK);
    ASSERT_EQ(capture.calls, 1);
    ASSERT_EQ(capture.At(400, 300), (Rgba{0, 0, 255, 255}));

    platform::UseSteppedClock(60, 1);
    platform::StepWithoutDrawingUntil(1);
    ID3D10Buffer* vertices = BindVertices(FullQuad(0.5f), D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, D3D10_USAGE_DYNAMIC);
    // Comes after BindVertices so that making the buffer is not counted, and the one upload
    // expected below can only be that of Map and Unmap.
    ResetCounters();
    ClearColor(1, 0, 0, 1);
    SetTint(0, 1, 0, 1);
    device->Draw(4, 0);
    // The upper half only, written while stepping.
    void* mapped = nullptr;
    ASSERT_EQ(vertices->Map(D3D10_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    const std::vector<Vertex> upper = {
        {-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 0, 0}, {-1, 0, 0.5f, 0, 0}, {1, 0, 0.5f, 0, 0}};
    std::memcpy(mapped, upper.data(), upper.size() * sizeof(Vertex));
    vertices->Unmap();
    EXPECT_EQ(d3d10gl::AsGlDevice(device)->Counters().draws, 0u);
    EXPECT_EQ(d3d10gl::AsGlDevice(device)->Counters().bufferUploads, 1u) << "the write reaches GL";
    ASSERT_EQ(swapChain->Present(0, 0), S_OK);
    EXPECT_EQ(capture.calls, 2) << "the observer counts a stepped frame";
    EXPECT_EQ(capture.At(400, 300), (Rgba{0, 0, 255, 255})) << "nothing reached the window";
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // One present has passed since the clock was switched, so the count is 1. That is the value
    // given to StepWithoutDrawingUntil, and drawing is on again from here.
    EXPECT_EQ(now.QuadPart, 1);
    EXPECT_EQ(Pixel(400, 300), (Rgba{0, 0, 255, 255})) << "the stepped clear was dropped";

    // Drawn again: the buffer holds what the stepped frame wrote.
    ASSERT_FALSE(platform::SteppingWithoutDrawing());
    ClearColor(0, 0, 0, 1);
    // Neither the buffer nor the tint is set again, so the green also shows that state set during
    // the stepped frame was kept. Had the mapped write been lost, the full quad would still be
    // there and row 500 would be green instead of black.
    device->Draw(4, 0);
    EXPECT_EQ(Pixel(400, 100), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(400, 500), (Rgba{0, 0, 0, 255}));
}

struct FitCase {
    int destWidth, destHeight;
    d3d10gl::PixelRect expected;
    bool covers;  // no bars: Present may skip clearing the window
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

// The smaller of the two ratios decides. For 1920 x 1080 they are 2.4 and 1.8, so the picture is
// 1440 x 1080 and starts at (1920 - 1440) / 2 = 240. For 801 x 600 the spare column halves to 0,
// so the whole bar falls on the right and the window is not covered.
TEST_P(FitTest, KeepsFourByThreeCentredInTheWindow) {
    d3d10gl::PixelRect fit = d3d10gl::FitInside(800, 600, GetParam().destWidth, GetParam().destHeight);
    EXPECT_EQ(fit.x, GetParam().expected.x);
    EXPECT_EQ(fit.y, GetParam().expected.y);
    EXPECT_EQ(fit.width, GetParam().expected.width);
    EXPECT_EQ(fit.height, GetParam().expected.height);
    EXPECT_EQ(d3d10gl::FitCoversWindow(fit, GetParam().destWidth, GetParam().destHeight), GetParam().covers);
}

INSTANTIATE_TEST_SUITE_P(Present, FitTest,
                         ::testing::Values(FitCase{800, 600, {0, 0, 800, 600}, true},         // as made
                                           FitCase{1920, 1080, {240, 0, 1440, 1080}, false},  // wide screen
                                           FitCase{1024, 1024, {0, 128, 1024, 768}, false},   // tall
                                           FitCase{801, 600, {0, 0, 800, 600}, false},        // one column of bar
                                           FitCase{1600, 1200, {0, 0, 1600, 1200}, true},     // exact scale
                                           FitCase{0, 600, {0, 0, 0, 0}, false}));            // no window

}  // namespace
}  // namespace d3d10test
