/*
 * Moves a viewpoint by a fixed script and turns its pose into view and projection matrices. An
 * update call changes only the pose; BuildMatrices then turns eye, target and up into the stored
 * matrices, and ComputeWvp multiplies whatever was built last, so a step is not visible until
 * BuildMatrices runs. Motion is counted in calls, while the flight's phases are timed by the
 * performance counter, so a phase covers more ground at a higher call rate. The phases share angle
 * and drift, and StartPhaseClock has to run before AdvancePhase for the elapsed time to mean
 * anything.
 */
#include "camera/camera.h"

#include <cmath>

#include "win32/windows.h"

namespace {

// Sine and cosine are taken in double on the float value and rounded back:
// the path the camera flies depends on those last bits.
float Sin(float value) { return static_cast<float>(std::sin(static_cast<double>(value))); }
float Cos(float value) { return static_cast<float>(std::cos(static_cast<double>(value))); }

int64_t ReadCounter() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// One step of the mode-2 flight in its current phase.
void StepFlight(Camera& camera, float c0) {
    // c0 is the cosine the caller took before this step changed angle; only phase 4 uses it. Angle
    // and drift carry over from one phase to the next, so each phase starts from the sums the last
    // one left.
    switch (camera.phase) {
        case 1:
            // Here angle is a plain distance along z. At 60 calls a second a phase lasts about 630
            // steps, so eye.z goes from home.z to roughly home.z + 0.63.
            camera.angle += 0.001f;
            camera.drift += 0.0001f;
            camera.eye.z = camera.home.z + camera.angle;
            camera.eye.y = (camera.home.y + camera.drift) + 0.3f;
            // Target keeps the eye's height and x, so the view stays level along z.
            camera.target.y = camera.eye.y;
            camera.target.x = camera.eye.x;
            break;
        case 2:
            camera.drift += 0.001f;
            // The eye does not use angle in this phase; the decrement matters because phase 3
            // takes its height from it.
            camera.angle -= 0.0008f;
            camera.eye.y = camera.home.y + camera.drift;
            camera.eye.z = camera.home.z + camera.drift;
            break;
        case 3:
            camera.angle -= 0.0008f;
            camera.drift += 0.01f;
            // Must come before eye.z moves: the target then lags one step, 0.01, behind an eye
            // high above it. With equal z the line of sight would be parallel to up, and the
            // look-at matrix would have no defined sideways axis.
            camera.target.z = camera.eye.z;
            camera.eye.y = (camera.home.y - camera.angle) + 10.0f;
            camera.eye.z = camera.home.z + camera.drift;
            break;
        case 4: {
            camera.angle += 0.0005f;
            const float y = (camera.home.y - camera.angle) + 1.0f;
            // Cosine of the old angle, sine of the new one.
            const float s = Sin(camera.angle);
            const float k = c0 * 5.0f + s * 5.0f;
            camera.target.y = 5.0f - k;
            camera.eye = D3DXVECTOR3(camera.home.x + (8.0f - k), camera.home.y + y, camera.home.z + (s * 5.0f - 10.0f));
            camera.target.x = camera.eye.x;
            break;
        }
        default:
            break;
    }
}

}  // namespace

Camera::Camera() {
    width = 800;
    height = 600;
    angle = 0.0f;
    drift = 0.0f;
    // The field of view is 1.256 radians, about 72 degrees, vertically. The casts keep the aspect
    // ratio at 1.333; integer division of 800 by 600 would give 1.
    D3DXMatrixPerspectiveFovLH(&projection, 1.256f, static_cast<float>(width) / static_cast<float>(height), 1.0f,
                               1000.0f);
    eye = D3DXVECTOR3(0.0f, 0.0f, 31.0f);
    home = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    target = D3DXVECTOR3(0.0f, 0.0f, 111.0f);
    up = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view, &eye, &target, &up);
    phaseClockRunning = false;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    phase = 1;
    ticksToSeconds = 1.0 / static_cast<double>(frequency.QuadPart);
}

void Camera::Update() {
    // Taken before angle changes, as both modes pair this old cosine with the new sine.
    const float c0 = Cos(angle);
    if (mode == 1) {
        angle += 0.001f;
        // Cosine of the old angle, sine of the new one.
        const float s = Sin(angle);
        // From angle 0 and the start pose, the first step gives k of about 5.005, so eye.x is
        // about -0.005, eye.z about -8.995 and target.y about -0.005.
        const float k = c0 * 5.0f + s * 5.0f;
        target.y = 5.0f - k;
        eye = D3DXVECTOR3(home.x + (5.0f - k), home.y + eye.y, home.z + (s * 5.0f - 10.0f));
        target.x = eye.x;
    } else if (mode == 2) {
        StepFlight(*this, c0);
    }
}

void Camera::UpdateFinale() {
    const float c0 = Cos(angle);
    if (mode == 1) {
        // Two float additions, not one of 0.051: the rounding differs.
        angle += 0.05f;
        // Together 0.051 per call, so a full turn takes about 123 calls, against about 6283 in
        // Update.
        angle += 0.001f;
        const float s = Sin(angle);
        const float k = c0 * 5.0f + s * 5.0f;
        eye = D3DXVECTOR3(home.x + (5.0f - k), home.y + eye.y, home.z + (s * 5.0f - 10.0f));
    } else if (mode == 2) {
        StepFlight(*this, c0);
    }
}

void Camera::BuildMatrices() {
    D3DXMatrixPerspectiveFovLH(&projection, 1.256f, static_cast<float>(width) / static_cast<float>(height), 1.0f,
                               1000.0f);
    D3DXMatrixLookAtLH(&view, &eye, &target, &up);
}

D3DXMATRIX Camera::ComputeWvp() const {
    D3DXMATRIX wvp;
    // D3DX multiplies row vectors from the left, so view comes first. No world matrix takes part:
    // vertices must already be in world coordinates.
    D3DXMatrixMultiply(&wvp, &view, &projection);
    return wvp;
}

void Camera::StartPhaseClock() {
    phaseStartTicks = ReadCounter();
    phaseClockRunning = true;
}

void Camera::AdvancePhase() {
    const int64_t now = ReadCounter();
    const float elapsed = static_cast<float>(static_cast<double>(now - phaseStartTicks) * ticksToSeconds);
    // Exactly 10.5 s still belongs to the current phase. A call moves on by one phase at most,
    // even after a long stall, and the clock restarts at the present reading, so time past the
    // limit is dropped.
    if (!(elapsed > 10.5f)) return;
    if (phase >= 1 && phase <= 3) {
        StartPhaseClock();
        phase += 1;
    } else if (phase == 4) {
        // Back to the start pose; up, mode and the matrices stay.
        eye = D3DXVECTOR3(0.0f, 0.0f, 31.0f);
        home = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        target = D3DXVECTOR3(0.0f, 0.0f, 111.0f);
        angle = 0.0f;
        drift = 0.0f;
        StartPhaseClock();
        phase = 1;
    }
}
