#include "d3d10/flat_quad.h"

#include <cmath>

namespace d3d10gl {

namespace {

// Shewchuk's bound for the first-stage 2D orientation test in doubles: when
// |det| exceeds it, the sign of det is the exact sign.
constexpr double kEpsilon = 1.0 / 9007199254740992.0;  // 2^-53
constexpr double kOrientBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;

// +1 or -1 for the winding of (a, b, c) in the plane, 0 when not certain.
int Orientation(const double a[2], const double b[2], const double c[2]) {
    double left = (a[0] - c[0]) * (b[1] - c[1]);
    double right = (a[1] - c[1]) * (b[0] - c[0]);
    double det = left - right;
    double bound = kOrientBound * (std::fabs(left) + std::fabs(right));
    if (det > bound) return 1;
    if (-det > bound) return -1;
    return 0;
}

}  // namespace

bool IsFlatConvexStripQuad(const float positions[4][3]) {
    for (int v = 0; v < 4; ++v)
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(positions[v][c])) return false;
    for (int axis = 0; axis < 3; ++axis) {
        const float plane = positions[0][axis];
        if (positions[1][axis] != plane || positions[2][axis] != plane || positions[3][axis] != plane) continue;
        const int u = (axis + 1) % 3, w = (axis + 2) % 3;
        double p[4][2];
        for (int v = 0; v < 4; ++v) {
            p[v][0] = positions[v][u];
            p[v][1] = positions[v][w];
        }
        // A strip's second triangle is (v2, v1, v3), so that both wind alike.
        int first = Orientation(p[0], p[1], p[2]);
        int second = Orientation(p[2], p[1], p[3]);
        return first != 0 && first == second;
    }
    return false;
}

}  // namespace d3d10gl
