/*
 * Single camera steps are run from known poses, and the resulting angle, drift, eye and target are
 * compared with figures worked out beforehand. Place copies a pose into a new camera, and the test
 * sets mode and phase before it calls Update or UpdateFinale. Two more tests hold the two calls
 * against each other in mode 2 and check that unknown modes and phases move nothing. The fixture
 * swaps the platform clock around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "camera/camera.h"
#include "win32/platform_clock.h"

namespace {

// The camera reads the counter frequency when it is built: the clock goes first.
class CameraMotion : public ::testing::Test {
protected:
    void SetUp() override { platform::UseSteppedClock(1000, 0); }
    void TearDown() override { platform::UseMonotonicClock(); }
};

struct Pose {
    // The expected eye often comes from home and not from the old eye: in phase 2 the new eye.z is
    // 3 + 0.251 = 3.251, although eye.z was 6.
    D3DXVECTOR3 eye, home, target;
    float angle, drift;
};

// What device set-up gives the first and third scenes' cameras.
const Pose kOrbitStart = {{0, 0, -11}, {0, 0, -15}, {0, 0, 15}, 0, 0};
// The construction pose, the second scene's start.
const Pose kFlightStart = {{0, 0, 31}, {0, 0, 1}, {0, 0, 111}, 0, 0};
// Nothing zero, so every term of a step shows.
const Pose kOffset = {{4, 5, 6}, {1, 2, 3}, {7, 8, 9}, 0.5f, 0.25f};

struct StepCase {
    const char* name;
    Pose start;
    int mode;
    int phase;
    bool finale;
    float angle, drift;
    // An orbit row can be retraced: kOffset gives eye.x = 1 + 5 - 5 cos(0.5) - 5 sin(0.501) =
    // -0.789427 and eye.z = 3 - 10 + 5 sin(0.501) = -4.598486. Home is not listed because the test
    // expects it unchanged.
    D3DXVECTOR3 eye, target;
};

// Numbers worked out in double from the formulas, with the cosine of the old
// angle and the sine of the new one.
const StepCase kStepCases[] = {
    {"scene one, first update",
     kOrbitStart,
     1,
     1,
     false,
     0.001f,
     0,
     {-0.0049999992f, 0, -24.995f},
     {-0.0049999992f, -0.0049999992f, 15}},
    {"scene three, first finale update",
     kOrbitStart,
     1,
     1,
     true,
     0.05f + 0.001f,
     0,
     {-0.25488947f, 0, -24.745111f},
     {0, 0, 15}},
    {"scene two, first update", kFlightStart, 2, 1, false, 0.001f, 0.0001f, {0, 0.3001f, 1.001f}, {0, 0.3001f, 111}},
    {"orbit adds home.y to eye.y",
     kOffset,
     1,
     1,
     false,
     0.501f,
     0.25f,
     {-0.78942722f, 7, -4.5984856f},
     {-0.78942722f, -1.7894272f, 9}},
    {"finale orbit keeps the target", kOffset, 1, 1, true, 0.551f, 0.25f, {-1.0056103f, 7, -4.3823025f}, {7, 8, 9}},
    {"phase 1", kOffset, 2, 1, false, 0.501f, 0.2501f, {4, 2.5501f, 3.501f}, {4, 2.5501f, 9}},
    {"phase 2", kOffset, 2, 2, false, 0.4992f, 0.251f, {4, 2.251f, 3.251f}, {7, 8, 9}},
    {"phase 3 looks at the old eye z", kOffset, 2, 3, false, 0.4992f, 0.26f, {4, 11.5008f, 3.26f}, {7, 8, 6}},
    {"phase 4 uses 8 for the eye, 5 for the target",
     kOffset,
     2,
     4,
     false,
     0.5005f,
     0.25f,
     {2.2127658f, 4.4995f, -4.6006787f},
     {2.2127658f, -1.7872342f, 9}},
};

// Leaves mode and phase alone, so the caller sets both before stepping.
void Place(Camera& camera, const Pose& pose) {
    camera.eye = pose.eye;
    camera.home = pose.home;
    camera.target = pose.target;
    camera.angle = pose.angle;
    camera.drift = pose.drift;
}

// Tight enough to tell cos(old angle) from cos(new angle) in the first orbit step.
void ExpectClose(float actual, float expected, const char* what) {
    // The relative part covers float rounding on large values, the fixed part values near zero. In
    // the first orbit step, cos(0.001) in place of cos(0) would shift eye.x by 5 x 5e-7 = 2.5e-6,
    // more than the 1e-6 allowed there.
    EXPECT_NEAR(actual, expected, 1e-6f + 4e-7f * std::fabs(expected)) << what;
}

void ExpectVectorClose(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, const char* what) {
    ExpectClose(actual.x, expected.x, what);
    ExpectClose(actual.y, expected.y, what);
    ExpectClose(actual.z, expected.z, what);
}

TEST_F(CameraMotion, OneStepMovesAsScripted) {
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.name);
        Camera camera;
        Place(camera, c.start);
        camera.mode = c.mode;
        camera.phase = c.phase;
        const D3DXMATRIX view = camera.view;
        c.finale ? camera.UpdateFinale() : camera.Update();
        ExpectClose(camera.angle, c.angle, "angle");
        ExpectClose(camera.drift, c.drift, "drift");
        ExpectVectorClose(camera.eye, c.eye, "eye");
        ExpectVectorClose(camera.target, c.target, "target");
        ExpectVectorClose(camera.home, c.start.home, "home");
        ExpectVectorClose(camera.up, D3DXVECTOR3(0, 1, 0), "up");
        EXPECT_EQ(camera.phase, c.phase);
        EXPECT_EQ(std::memcmp(&camera.view, &view, sizeof view), 0) << "matrices are left alone";
    }
}

TEST_F(CameraMotion, FinaleFlightStepsLikeUpdate) {
    for (int phase = 1; phase <= 4; ++phase) {
        SCOPED_TRACE(phase);
        Camera plain, finale;
        for (Camera* camera : {&plain, &finale}) {
            Place(*camera, kOffset);
            camera->mode = 2;
            camera->phase = phase;
        }
        // Several steps let results feed back: in phase 3 target.z takes the old eye.z, 6 on the
        // first step and 3.26 on the second.
        for (int i = 0; i < 3; ++i) {
            plain.Update();
            finale.UpdateFinale();
        }
        // No tolerance here: both cameras start from the same numbers, so a formula that differs
        // even in the last bit shows.
        EXPECT_EQ(finale.angle, plain.angle);
        EXPECT_EQ(finale.drift, plain.drift);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ((&finale.eye.x)[i], (&plain.eye.x)[i]);
            EXPECT_EQ((&finale.target.x)[i], (&plain.target.x)[i]);
        }
    }
}

TEST_F(CameraMotion, NoMotionOutsideTheKnownModesAndPhases) {
    struct Case {
        int mode, phase;
    };
    // Phase 1 does move the camera in mode 2, so the mode alone must stop the first three rows.
    // Phases 0 and 5 lie just outside 1 to 4.
    const Case cases[] = {{0, 1}, {3, 1}, {-1, 1}, {2, 0}, {2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " phase " << c.phase);
        Camera camera;
        Place(camera, kOffset);
        camera.mode = c.mode;
        camera.phase = c.phase;
        camera.Update();
        camera.UpdateFinale();
        EXPECT_EQ(camera.angle, kOffset.angle);
        EXPECT_EQ(camera.drift, kOffset.drift);
        EXPECT_EQ(std::memcmp(&camera.eye, &kOffset.eye, sizeof camera.eye), 0);
        EXPECT_EQ(std::memcmp(&camera.home, &kOffset.home, sizeof camera.home), 0);
        EXPECT_EQ(std::memcmp(&camera.target, &kOffset.target, sizeof camera.target), 0);
        EXPECT_EQ(camera.phase, c.phase);
    }
}

}  // namespace
