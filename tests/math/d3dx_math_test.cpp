/*
 * Checks the D3DX matrix functions in two ways: by sending points through the matrices and by
 * comparing whole matrices with ones worked out by hand. Everything follows the row-vector
 * convention, in which a point stands left of the matrix and translation sits in the fourth row.
 * The tests share only the small helpers and constant tables, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "d3dx10/d3dx10.h"

namespace {

struct Vector4 {
    float x, y, z, w;
};

// Row vector times matrix, as the shaders apply "WVP".
Vector4 Transform(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
    // The point's w is taken as 1, so the fourth row is added unscaled. The result is not divided
    // by w; the projection test does that itself.
    return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
            p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43, p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44};
}

D3DXMATRIX FromRows(const float (&values)[16]) {
    D3DXMATRIX m;
    // Values are given row by row, so values[6] becomes row 1, column 2.
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = values[i];
    return m;
}

void ExpectMatrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected) {
    // The tolerance is absolute, and a mismatch does not stop the loop, so one run reports each
    // wrong element.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << "at " << r << "," << c;
}

struct LookAtCase {
    const char* name;
    // The up vector need be neither of unit length nor at right angles to the view. With the view
    // along +z, (0, 2, 2) still gives +y as the up axis.
    D3DXVECTOR3 eye, at, up;
    D3DXVECTOR3 point;
    D3DXVECTOR3 expected;  // the point in view space
};

// The view puts +z from eye to target, +y along up and +x to the right of a
// left-handed frame.
const LookAtCase kLookAtCases[] = {
    {"eye itself goes to the origin", {1, 2, 3}, {1, 2, 10}, {0, 1, 0}, {1, 2, 3}, {0, 0, 0}},
    {"target straight ahead", {0, 0, -5}, {0, 0, 5}, {0, 1, 0}, {0, 0, 5}, {0, 0, 10}},
    {"axes along +z", {0, 0, -5}, {0, 0, 5}, {0, 1, 0}, {1, 2, 0}, {1, 2, 5}},
    {"looking down -x", {2, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 3, 1}, {1, 3, 2}},
    {"looking down -z, right is -x", {0, 0, 5}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 5}},
    {"up not orthogonal to the view", {0, 0, 0}, {0, 0, 4}, {0, 2, 2}, {0, 1, 3}, {0, 1, 3}},
};

// In "looking down -x" the right axis is up x forward = (0, 0, 1). The point (0, 3, 1) lies at
// (-2, 3, 1) from the eye, which gives x = 1, y = 3 and depth 2.
TEST(D3DXMatrixLookAtLH, PlacesPointsInTheViewFrame) {
    for (const LookAtCase& c : kLookAtCases) {
        SCOPED_TRACE(c.name);
        D3DXMATRIX view;
        EXPECT_EQ(D3DXMatrixLookAtLH(&view, &c.eye, &c.at, &c.up), &view);
        const Vector4 p = Transform(c.point, view);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
        // Exact equality holds because a view matrix has 0, 0, 0, 1 as its last column, so no
        // rounding enters w.
        EXPECT_EQ(p.w, 1.0f);
    }
}

// With eye and target equal the view direction has length zero, and plain normalizing would divide
// 0 by 0. Only finite elements are asked for, not particular values.
TEST(D3DXMatrixLookAtLH, EyeOnTargetGivesNoNaN) {
    const D3DXVECTOR3 eye(1, 1, 1), up(0, 1, 0);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &eye, &up);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(view.m[i / 4][i % 4])) << i;
}

TEST(D3DXMatrixPerspectiveFovLH, MapsNearToZeroAndFarToOne) {
    // fov 90 degrees: yScale 1; aspect 2: xScale 0.5.
    D3DXMATRIX projection;
    EXPECT_EQ(D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 2.0f, 2.0f, 1.0f, 101.0f), &projection);
    struct Case {
        D3DXVECTOR3 point;
        float x, y, depth, w;
    };
    // w comes out as the view-space z. For (2, 1, 2), x is 2 * 0.5 = 1 and y is 1, both 0.5 after
    // dividing by 2; depth is 1.01 * (2 - 1) / 2 = 0.505.
    const Case cases[] = {
        {{0, 0, 1}, 0, 0, 0, 1},
        {{0, 0, 101}, 0, 0, 1, 101},
        {{2, 1, 2}, 0.5f, 0.5f, (101.0f / 100.0f) * (2.0f - 1.0f) / 2.0f, 2},
        {{-4, -2, 4}, -0.5f, -0.5f, (101.0f / 100.0f) * (4.0f - 1.0f) / 4.0f, 4},
    };
    for (const Case& c : cases) {
        const Vector4 p = Transform(c.point, projection);
        EXPECT_NEAR(p.w, c.w, 1e-5f);
        EXPECT_NEAR(p.x / p.w, c.x, 1e-5f);
        EXPECT_NEAR(p.y / p.w, c.y, 1e-5f);
        EXPECT_NEAR(p.z / p.w, c.depth, 1e-5f);
    }
}

TEST(D3DXMatrixPerspectiveFovLH, HasTheD3DXLayout) {
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 1.256f, 4.0f / 3.0f, 1.0f, 1000.0f);
    // 0.628 is half the field of view of 1.256, and the factor 0.75 below is one over the aspect
    // 4/3.
    const float yScale = 1.0f / std::tan(0.628f);
    ExpectMatrixNear(projection, FromRows({yScale * 0.75f, 0, 0, 0, 0, yScale, 0, 0, 0, 0, 1000.0f / 999.0f, 1, 0, 0,
                                           -1000.0f / 999.0f, 0}));
}

TEST(D3DXMatrixMultiply, FirstFactorActsFirst) {
    // Translate by (1, 2, 3), then scale by (2, 3, 4).
    const D3DXMATRIX translate = FromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
    const D3DXMATRIX scale = FromRows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
    D3DXMATRIX product;
    EXPECT_EQ(D3DXMatrixMultiply(&product, &translate, &scale), &product);
    // (1, 1, 1) moves to (2, 3, 4) and is then scaled to (4, 9, 16). The opposite order would give
    // (3, 5, 7).
    const Vector4 p = Transform(D3DXVECTOR3(1, 1, 1), product);
    EXPECT_FLOAT_EQ(p.x, 4);
    EXPECT_FLOAT_EQ(p.y, 9);
    EXPECT_FLOAT_EQ(p.z, 16);
    EXPECT_FLOAT_EQ(p.w, 1);
}

// A product written straight into an output that is also an input would overwrite elements still
// needed for later sums. The separate result is checked first, so a failure below it points to the
// shared storage.
TEST(D3DXMatrixMultiply, OutputMayBeEitherInput) {
    const D3DXMATRIX a = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const D3DXMATRIX b = FromRows({0, 1, 0, 2, 1, 0, 3, 0, 0, 4, 0, 1, 5, 0, 1, 0});
    // a x b worked by hand.
    const D3DXMATRIX expected = FromRows({22, 13, 10, 5, 46, 33, 26, 17, 70, 53, 42, 29, 94, 73, 58, 41});
    D3DXMATRIX separate;
    D3DXMatrixMultiply(&separate, &a, &b);
    ExpectMatrixNear(separate, expected);

    D3DXMATRIX intoA = a;
    D3DXMatrixMultiply(&intoA, &intoA, &b);
    ExpectMatrixNear(intoA, expected);

    D3DXMATRIX intoB = b;
    D3DXMatrixMultiply(&intoB, &a, &intoB);
    ExpectMatrixNear(intoB, expected);
}

TEST(D3DXMatrixIdentity, LeavesProductsUnchanged) {
    // All sixteen elements differ, so a swapped or transposed one would show.
    const D3DXMATRIX a = FromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    D3DXMATRIX identity;
    EXPECT_EQ(D3DXMatrixIdentity(&identity), &identity);
    D3DXMATRIX left, right;
    D3DXMatrixMultiply(&left, &identity, &a);
    D3DXMatrixMultiply(&right, &a, &identity);
    ExpectMatrixNear(left, a);
    ExpectMatrixNear(right, a);
}

}  // namespace
