// D3DX matrix helpers: row-major, row vectors, left-handed.
#include <cmath>

#include "d3dx10/d3dx10.h"

namespace {

D3DXVECTOR3 Subtract(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The order of the operands sets the sign: (1,0,0) with (0,1,0) gives (0,0,1), and swapping them
// gives (0,0,-1).
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

FLOAT Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero vector stays zero, as D3DX leaves it, rather than turning into NaNs.
D3DXVECTOR3 Normalize(const D3DXVECTOR3& v) {
    FLOAT length = std::sqrt(Dot(v, v));
    if (length == 0.0f) return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return D3DXVECTOR3(v.x / length, v.y / length, v.z / length);
}

// Value i goes to row i / 4, column i % 4: value 7 lands in m[1][3].
void SetRows(D3DXMATRIX* out, const FLOAT (&values)[16]) {
    for (int i = 0; i < 16; ++i) out->m[i / 4][i % 4] = values[i];
}

}  // namespace

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    SetRows(out, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up) {
    const D3DXVECTOR3 z = Normalize(Subtract(*at, *eye));
    const D3DXVECTOR3 x = Normalize(Cross(*up, z));
    const D3DXVECTOR3 y = Cross(z, x);
    SetRows(out, {x.x, y.x, z.x, 0.0f, x.y, y.y, z.y, 0.0f, x.z, y.z, z.z, 0.0f, -Dot(x, *eye), -Dot(y, *eye),
                  -Dot(z, *eye), 1.0f});
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, FLOAT fovY, FLOAT aspect, FLOAT zn, FLOAT zf) {
    // The tangent in double, rounded once: the same bits from every C library
    // (glibc's tanf gives these; musl's, in the browser build, is an ulp off).
    const FLOAT yScale = 1.0f / static_cast<FLOAT>(std::tan(static_cast<double>(fovY / 2.0f)));
    const FLOAT xScale = yScale / aspect;
    SetRows(out, {xScale, 0.0f, 0.0f, 0.0f, 0.0f, yScale, 0.0f, 0.0f, 0.0f, 0.0f, zf / (zf - zn), 1.0f, 0.0f, 0.0f,
                  -zn * zf / (zf - zn), 0.0f});
    return out;
}

// With row vectors the product applies a first and b second.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    // Computed aside first: out may be a or b.
    D3DXMATRIX product;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            product.m[row][col] = a->m[row][0] * b->m[0][col] + a->m[row][1] * b->m[1][col] +
                                  a->m[row][2] * b->m[2][col] + a->m[row][3] * b->m[3][col];
        }
    }
    *out = product;
    return out;
}
