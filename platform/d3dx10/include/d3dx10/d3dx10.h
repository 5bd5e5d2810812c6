// The subset of D3DX10 (version 43) the show uses: matrix helpers, effects
// compiled from .fx files and textures loaded from image files.
#pragma once

#include "d3d10/d3d10.h"

// ---- Math -----------------------------------------------------------------
struct D3DXVECTOR3 {
    FLOAT x, y, z;
    D3DXVECTOR3() = default;
    constexpr D3DXVECTOR3(FLOAT x_, FLOAT y_, FLOAT z_) : x(x_), y(y_), z(z_) {}
};

// 4 x 4, row-major, for row vectors (v' = v * M), as D3DX has it.
struct D3DXMATRIX {
    union {
        __extension__ struct {  // named elements and the array alias the same 16 floats
            FLOAT _11, _12, _13, _14;
            FLOAT _21, _22, _23, _24;
            FLOAT _31, _32, _33, _34;
            FLOAT _41, _42, _43, _44;
        };
        FLOAT m[4][4];
    };
    D3DXMATRIX() = default;
    FLOAT& operator()(UINT row, UINT col) { return m[row][col]; }
    FLOAT operator()(UINT row, UINT col) const { return m[row][col]; }
    operator FLOAT*() { return &_11; }
    operator const FLOAT*() const { return &_11; }
};

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up);
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, FLOAT fovY, FLOAT aspect, FLOAT zn, FLOAT zf);
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);

// ---- Effects and textures -------------------------------------------------
class ID3DX10ThreadPump;
struct D3DX10_IMAGE_LOAD_INFO;

HRESULT D3DX10CreateEffectFromFileW(LPCWSTR fileName, const D3D10_SHADER_MACRO* defines, ID3D10Include* include,
                                    LPCSTR profile, UINT hlslFlags, UINT fxFlags, ID3D10Device* device,
                                    ID3D10EffectPool* effectPool, ID3DX10ThreadPump* pump, ID3D10Effect** effect,
                                    ID3D10Blob** errors, HRESULT* result);

HRESULT D3DX10CreateShaderResourceViewFromFileW(ID3D10Device* device, LPCWSTR fileName,
                                                D3DX10_IMAGE_LOAD_INFO* loadInfo, ID3DX10ThreadPump* pump,
                                                ID3D10ShaderResourceView** view, HRESULT* result);

#define D3DX10_ERR_INVALID_DATA static_cast<HRESULT>(0x88760B59u)
