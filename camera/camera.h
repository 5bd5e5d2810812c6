// A viewpoint with its view and projection matrices and a scripted motion
// that moves it one fixed step per update call.
#pragma once

#include <cstdint>

#include "d3dx10/d3dx10.h"

class Camera {
public:
    Camera();

    // One step of the motion of `mode`; the matrices are left alone.
    void Update();
    // The third scene's variant: mode 1 orbits faster and keeps the target still.
    void UpdateFinale();
    void BuildMatrices();
    // view x projection.
    D3DXMATRIX ComputeWvp() const;
    void StartPhaseClock();
    // Mode 2: steps to the next phase once the current one is older than 10.5 s.
    void AdvancePhase();

    bool phaseClockRunning = false;
    int32_t width = 800;
    int32_t height = 600;
    float angle = 0.0f;
    float drift = 0.0f;
    int64_t phaseStartTicks = 0;
    double ticksToSeconds = 0.0;
    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DXVECTOR3 eye{0.0f, 0.0f, 31.0f};
    D3DXVECTOR3 home{0.0f, 0.0f, 1.0f};
    D3DXVECTOR3 target{0.0f, 0.0f, 111.0f};
    D3DXVECTOR3 up{0.0f, 1.0f, 0.0f};
    // 1 orbit, 2 phased flight, anything else stands still.
    int32_t mode = 0;
    int32_t phase = 1;
};
