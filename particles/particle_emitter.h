// An emitter of the first scene: a fixed store of particles kept in
// descending z, spawned at random points of a box, moved along +x and
// removed when they leave the region; drawn as textured, additively
// blended squares.
#pragma once

#include <cstdint>

#include "d3d10/d3d10.h"
#include "d3dx10/d3dx10.h"
#include "particles/particle.h"

class Camera;

class ParticleEmitter {
public:
    // Values and the store; false when the store cannot be allocated.
    bool Init();
    // Device objects; called once, after Init returned true.
    bool LoadResources(ID3D10Device* device);
    // Inserts one particle; the caller keeps count < capacity - 1.
    void Spawn(D3DXVECTOR3 origin);
    void Advance(float delta);
    // Removes the particles past the limits, closing the gaps.
    void Cull();
    void Draw(ID3D10Device* device);

    ID3D10Effect* effect = nullptr;
    ID3D10EffectTechnique* technique = nullptr;
    ID3D10EffectShaderResourceVariable* diffuseMapVariable = nullptr;
    ID3D10EffectMatrixVariable* wvpVariable = nullptr;
    ID3D10InputLayout* inputLayout = nullptr;
    ID3D10ShaderResourceView* textureView = nullptr;
    ID3D10BlendState* blendState = nullptr;
    ID3D10RasterizerState* ccwFrontState = nullptr;
    ID3D10RasterizerState* cwFrontState = nullptr;
    D3DXMATRIX wvp{};

    Camera* camera = nullptr;  // not owned
    int32_t kind = 0;          // 1 to 4, picks the texture
    D3DXVECTOR3 spread{};      // half-extents of the spawn box
    float baseSpeed = 0.0f;
    float speedSpread = 0.0f;
    float spawnRate = 0.0f;  // spawns per second
    int32_t capacity = 0;
    float entryX = 0.0f;
    int32_t count = 0;
    float spawnTimer = 0.0f;
    Particle* particles = nullptr;  // capacity slots, owned (new[])
    int32_t vertexCapacity = 0;
    ID3D10Buffer* vertexBuffer = nullptr;
    bool active = false;
    D3DXVECTOR3 origin{};
};
