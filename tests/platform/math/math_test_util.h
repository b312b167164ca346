#pragma once
// Shared assertions for the math tests.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/math.h"

namespace oto::test {

inline ::testing::AssertionResult vecNear(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation, q and -q being equal; tolerance in degrees of rotation. For unit quaternions the chord
// |a - b| is 2 sin(angle / 4), which stays accurate for tiny angles where acos(dot) does not.
inline ::testing::AssertionResult sameRotation(const Quaternion& a, const Quaternion& b,
                                               float tolDeg = 1e-3f) {
    const double s = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z < 0 ? -1.0 : 1.0;
    const double dw = a.w - s * b.w, dx = a.x - s * b.x, dy = a.y - s * b.y, dz = a.z - s * b.z;
    const double chord = std::sqrt(dw * dw + dx * dx + dy * dy + dz * dz);
    const double angle = 4.0 * std::asin(std::fmin(1.0, chord / 2.0)) * 180.0 / 3.14159265358979;
    if (angle <= tolDeg) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "rotations differ by " << angle << " deg: (w " << a.w << ", " << a.x << ", " << a.y << ", "
           << a.z << ") vs (w " << b.w << ", " << b.x << ", " << b.y << ", " << b.z << ")";
}

// Angles equal modulo 360, worked out without the code under test.
inline float angleGap(float a, float b) {
    return std::fabs(std::remainder(a - b, 360.0f));
}

}  // namespace oto::test
