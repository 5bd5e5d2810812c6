// The one global record of the show. Everything starts zero, false or empty
// (static storage); device handles hold one reference each. It sits at the
// bottom of the show's folders, so that every layer that writes it can see it.
//
// Who writes what:
//   window, ticksToSeconds, showFinished=false   InitializeWindow (app/window.cpp)
//   showStartTicks, lastFrameTicks,
//   frameDelta, showTime                         RunFrameLoop (app/frame_loop.cpp)
//   device .. depthStencilView, the cameras      InitializeDirect3D (render/direct3d.cpp)
//   effect .. cwFrontState                       CreateSharedPipeline (render/shared_pipeline.cpp)
//   wvpMatrix, showFinished=true                 DrawFrame and its scenes (show/timeline.cpp)
//   floorQuad, cubeField, emitters,
//   finaleEmitter                                PopulateScene (show/population.cpp)
//   (handles released, not cleared)              ReleaseObjects (app/release.cpp)
// Only the window's thread touches it.
#pragma once

#include <cstdint>

#include "d3d10/d3d10.h"
#include "d3dx10/d3dx10.h"
#include "win32/windows.h"

class Camera;
class FloorQuad;
class FieldCube;
class ParticleEmitter;
class FinaleEmitter;

struct DemoStateRecord {
    // Window and clocks.
    HWND window;
    double ticksToSeconds;
    int64_t showStartTicks;
    int64_t lastFrameTicks;
    float frameDelta;
    float showTime;
    bool showFinished;

    // Device.
    ID3D10Device* device;
    IDXGISwapChain* swapChain;
    ID3D10RenderTargetView* renderTargetView;
    ID3D10Texture2D* depthStencilBuffer;
    ID3D10DepthStencilView* depthStencilView;

    // Shared cube and effect.
    ID3D10Effect* effect;
    ID3D10EffectTechnique* technique;
    ID3D10EffectMatrixVariable* wvpVariable;
    ID3D10EffectShaderResourceVariable* diffuseMapVariable;
    ID3D10InputLayout* inputLayout;
    ID3D10Buffer* cubeVertexBuffer;
    ID3D10Buffer* cubeIndexBuffer;
    ID3D10ShaderResourceView* cubeTexture;
    ID3D10RasterizerState* ccwFrontState;
    ID3D10RasterizerState* cwFrontState;
    D3DXMATRIX wvpMatrix;

    // Cameras.
    Camera* sceneOneCamera;
    Camera* sceneTwoCamera;
    Camera* sceneThreeCamera;

    // Scene objects.
    FloorQuad* floorQuad;
    FieldCube* cubeField[100];
    ParticleEmitter* emitters[4];
    FinaleEmitter* finaleEmitter;
};

extern DemoStateRecord DemoState;
