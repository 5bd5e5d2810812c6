// Effect interfaces (the Direct3D 10 effects framework). Declared here beside
// the device, implemented in platform/d3dx10 where effects are compiled.
#pragma once

#include "d3d10/d3d10.h"

// Name and pass count of a technique. Passes bounds the index given to GetPassByIndex, so a
// technique of 2 passes has passes 0 and 1.
struct D3D10_TECHNIQUE_DESC {
    LPCSTR Name;
    UINT Passes;
    UINT Annotations;
};

struct D3D10_PASS_DESC {
    LPCSTR Name;
    UINT Annotations;
    // These bytes and their size describe the vertex inputs of the pass's shader. In Direct3D 10
    // they are what a program hands to CreateInputLayout, so an input layout is matched against
    // one pass's signature.
    BYTE* pIAInputSignature;
    SIZE_T IAInputSignatureSize;
    UINT StencilRef;
    UINT SampleMask;
    FLOAT BlendFactor[4];
};

struct D3D10_EFFECT_VARIABLE_DESC {
    LPCSTR Name;
    LPCSTR Semantic;
    UINT Flags;
    UINT Annotations;
    UINT BufferOffset;
    UINT ExplicitBindPoint;
};

struct D3D10_EFFECT_DESC {
    BOOL IsChildEffect;
    UINT ConstantBuffers;
    UINT SharedConstantBuffers;
    UINT GlobalVariables;
    UINT SharedGlobalVariables;
    UINT Techniques;
};

// Passes, techniques and variables do not derive from IUnknown: there is no count to take or give
// back, and the protected destructor stops a caller from deleting one through this pointer. In
// Direct3D 10 they belong to their effect and must not be used after it is gone.
class ID3D10EffectPass {
public:
    virtual BOOL IsValid() = 0;
    virtual HRESULT GetDesc(D3D10_PASS_DESC* desc) = 0;
    virtual HRESULT Apply(UINT flags) = 0;

protected:
    virtual ~ID3D10EffectPass() = default;
};

class ID3D10EffectTechnique {
public:
    virtual BOOL IsValid() = 0;
    virtual HRESULT GetDesc(D3D10_TECHNIQUE_DESC* desc) = 0;
    virtual ID3D10EffectPass* GetPassByIndex(UINT index) = 0;
    virtual ID3D10EffectPass* GetPassByName(LPCSTR name) = 0;

protected:
    virtual ~ID3D10EffectTechnique() = default;
};

// Declared ahead because ID3D10EffectVariable returns pointers to two classes that themselves
// derive from it.
class ID3D10EffectMatrixVariable;
class ID3D10EffectShaderResourceVariable;

class ID3D10EffectVariable {
public:
    virtual BOOL IsValid() = 0;
    virtual HRESULT GetDesc(D3D10_EFFECT_VARIABLE_DESC* desc) = 0;
    virtual ID3D10EffectMatrixVariable* AsMatrix() = 0;
    virtual ID3D10EffectShaderResourceVariable* AsShaderResource() = 0;

protected:
    virtual ~ID3D10EffectVariable() = default;
};

class ID3D10EffectMatrixVariable : public ID3D10EffectVariable {
public:
    // 16 floats, row-major, for row vectors (a D3DXMATRIX).
    virtual HRESULT SetMatrix(const float* data) = 0;
    virtual HRESULT GetMatrix(float* data) = 0;
};

class ID3D10EffectShaderResourceVariable : public ID3D10EffectVariable {
public:
    virtual HRESULT SetResource(ID3D10ShaderResourceView* resource) = 0;
    virtual HRESULT GetResource(ID3D10ShaderResourceView** resource) = 0;
};

// The counted object of the framework, unlike the techniques and variables it hands out: keep a
// reference to it for as long as any of those is in use.
class ID3D10Effect : public IUnknown {
public:
    virtual BOOL IsValid() = 0;
    virtual HRESULT GetDevice(ID3D10Device** device) = 0;
    virtual HRESULT GetDesc(D3D10_EFFECT_DESC* desc) = 0;
    virtual ID3D10EffectTechnique* GetTechniqueByName(LPCSTR name) = 0;
    virtual ID3D10EffectTechnique* GetTechniqueByIndex(UINT index) = 0;
    virtual ID3D10EffectVariable* GetVariableByIndex(UINT index) = 0;
    virtual ID3D10EffectVariable* GetVariableByName(LPCSTR name) = 0;
};

class ID3D10Blob : public IUnknown {
public:
    virtual LPVOID GetBufferPointer() = 0;
    virtual SIZE_T GetBufferSize() = 0;
};
// Both names are one type, so a pointer to either passes without a cast.
typedef ID3D10Blob ID3DBlob;

class ID3D10EffectPool;
class ID3D10Include;

// Direct3D 10 takes macros as an array with no count, ended by an entry whose Name and Definition
// are null.
struct D3D10_SHADER_MACRO {
    LPCSTR Name;
    LPCSTR Definition;
};

// Each flag is a bit of its own, to be joined with OR: debug with row-major packing is 1 | 8 = 9.
// The values are part of the API, hence the gap between bit 4 and bit 11.
#define D3D10_SHADER_DEBUG (1u << 0)
#define D3D10_SHADER_SKIP_VALIDATION (1u << 1)
#define D3D10_SHADER_SKIP_OPTIMIZATION (1u << 2)
#define D3D10_SHADER_PACK_MATRIX_ROW_MAJOR (1u << 3)
#define D3D10_SHADER_PACK_MATRIX_COLUMN_MAJOR (1u << 4)
#define D3D10_SHADER_ENABLE_STRICTNESS (1u << 11)
