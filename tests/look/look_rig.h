// The show's device on Mesa (offscreen) with its own Effects.fx and textures
// from the bin folder, for pictures of single objects drawn the show's way.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "d3dx10/d3dx10.h"

namespace looktest {

// An RGB picture, row 0 at the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    int Brightest(int x, int y) const;
};

// Binary PPM (P6, 255), so a fixture can be opened in any viewer.
bool WritePpm(const std::string& path, const Picture& picture);
bool ReadPpm(const std::string& path, Picture* picture);

// A camera that stays where it is put.
Camera StillCamera(D3DXVECTOR3 eye, D3DXVECTOR3 target);

// Pixel (x, y) of the full 800 x 600 target where `world` lands under `wvp`.
void ToPixel(const D3DXMATRIX& wvp, D3DXVECTOR3 world, float* x, float* y);

class LookTest : public ::testing::Test {
protected:
    // InitializeDirect3D and CreateSharedPipeline on the show's window.
    void SetUp() override;
    // ReleaseObjects, then DemoState is emptied; no GL error may have come up.
    void TearDown() override;

    // As DrawFrame starts a frame: black, depth 1.
    void ClearFrame();
    void SetViewport(int width, int height);
    // The top-left width x height pixels of the back buffer.
    Picture Read(int width, int height);
    // A part of the back buffer.
    Picture ReadRect(int left, int top, int width, int height);

private:
    uint64_t glErrorsAtStart_ = 0;
};

}  // namespace looktest
