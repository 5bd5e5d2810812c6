/*
 * Checks the camera's matrices by sending known points through ComputeWvp and comparing clip
 * coordinates with values worked out by hand. The pose fields and the matrices are separate state:
 * writing eye or target changes nothing in the product until BuildMatrices runs, and ComputeWvp
 * multiplies whatever view and projection are stored. The fixture puts a stepped clock in place
 * before a test builds its camera and restores the monotonic one afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "camera/camera.h"
#include "win32/platform_clock.h"

namespace {

class CameraMatrices : public ::testing::Test {
protected:
    void SetUp() override { platform::UseSteppedClock(1000, 0); }
    void TearDown() override { platform::UseMonotonicClock(); }
};

struct Clip {
    float x, y, z, w;
};

// Row vector times matrix with an implied w of 1, so the translation sits in the fourth row. The
// result is not divided by w: after a perspective projection w is the distance along the view
// axis, negative behind the eye.
Clip Transform(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
    return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
            p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43, p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44};
}

// Depth of a point at view distance d for near 1, far 1000.
float Depth(float d) { return (1000.0f / 999.0f) * (d - 1.0f) / d; }

TEST_F(CameraMatrices, SetUpWithoutRebuildKeepsTheConstructionPose) {
    Camera camera;
    // What device set-up gives the first scene's camera.
    camera.eye = D3DXVECTOR3(0, 0, -11);
    camera.home = D3DXVECTOR3(0, 0, -15);
    camera.target = D3DXVECTOR3(0, 0, 15);
    camera.mode = 1;

    // Built from eye (0, 0, 31) looking at (0, 0, 111).
    Clip far = Transform(D3DXVECTOR3(0, 0, 111), camera.ComputeWvp());
    // 111 - 31 = 80, the distance from the construction eye; the new eye at z -11 would give 122.
    EXPECT_NEAR(far.w, 80.0f, 1e-4f);
    EXPECT_NEAR(far.z / far.w, Depth(80.0f), 1e-6f);
    // 16 units behind the construction eye, but ahead of the one just assigned.
    Clip behind = Transform(D3DXVECTOR3(0, 0, 15), camera.ComputeWvp());
    EXPECT_LT(behind.w, 0.0f);

    camera.BuildMatrices();
    Clip ahead = Transform(D3DXVECTOR3(0, 0, 15), camera.ComputeWvp());
    // 15 - (-11) = 26 shows that the view starts at eye; starting at home, z -15, it would be 30.
    EXPECT_NEAR(ahead.w, 26.0f, 1e-4f);
    EXPECT_NEAR(ahead.z / ahead.w, Depth(26.0f), 1e-6f);
}

TEST_F(CameraMatrices, NearAndFarPlanesMapToZeroAndOne) {
    Camera camera;
    camera.eye = D3DXVECTOR3(1, 2, 3);
    camera.target = D3DXVECTOR3(1, 2, 10);
    camera.BuildMatrices();
    const D3DXMATRIX wvp = camera.ComputeWvp();
    // The eye is at z 3, so z 4 lies at distance 1 and z 1003 at distance 1000.
    Clip nearPoint = Transform(D3DXVECTOR3(1, 2, 4), wvp);
    Clip farPoint = Transform(D3DXVECTOR3(1, 2, 1003), wvp);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, 0.0f, 1e-6f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-6f);
}

TEST_F(CameraMatrices, ProjectionUsesTheViewportAspect) {
    struct Case {
        int width, height;
        float aspect;
    };
    const Case cases[] = {{800, 600, 4.0f / 3.0f}, {1000, 500, 2.0f}};
    for (const Case& c : cases) {
        Camera camera;
        camera.width = c.width;
        camera.height = c.height;
        camera.BuildMatrices();
        const D3DXMATRIX first = camera.projection;
        // 0.628 is half the vertical field of view in radians. The aspect divides only the
        // horizontal scale, so _22 / _11 gives it back.
        EXPECT_NEAR(first._22, 1.0f / std::tan(0.628f), 1e-5f);
        EXPECT_NEAR(first._22 / first._11, c.aspect, 1e-6f);
        camera.BuildMatrices();
        EXPECT_EQ(std::memcmp(&camera.projection, &first, sizeof first), 0) << "rebuilds are identical";
    }
}

TEST_F(CameraMatrices, WvpIsViewThenProjection) {
    Camera camera;
    std::memset(&camera.view, 0, sizeof camera.view);
    std::memset(&camera.projection, 0, sizeof camera.projection);
    // view translates by (1, 2, 3), projection scales by (2, 3, 4).
    camera.view._11 = camera.view._22 = camera.view._33 = camera.view._44 = 1;
    camera.view._41 = 1;
    camera.view._42 = 2;
    camera.view._43 = 3;
    camera.projection._11 = 2;
    camera.projection._22 = 3;
    camera.projection._33 = 4;
    camera.projection._44 = 1;
    const D3DXMATRIX view = camera.view;

    // The origin moves to (1, 2, 3) and is then scaled to (2, 6, 12). In the opposite order it
    // would end at (1, 2, 3).
    const Clip p = Transform(D3DXVECTOR3(0, 0, 0), camera.ComputeWvp());
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 6);
    EXPECT_FLOAT_EQ(p.z, 12);
    EXPECT_FLOAT_EQ(p.w, 1);
    EXPECT_EQ(std::memcmp(&camera.view, &view, sizeof view), 0);
}

}  // namespace
