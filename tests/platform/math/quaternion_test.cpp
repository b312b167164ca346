// Quaternions in the game's frame. Hand-worked values come from the rotation matrices
//   Ry(a) = [c 0 s; 0 1 0; -s 0 c]   Rx(a) = [1 0 0; 0 c -s; 0 s c]   Rz(a) = [c -s 0; s c 0; 0 0 1]
// and Euler(x, y, z) = Ry(y) Rx(x) Rz(z), so
//   R = [cy cz + sy sx sz, sy sx cz - cy sz, sy cx;  cx sz, cx cz, -sx;  cy sx sz - sy cz, sy sz + cy sx cz,
//   cy cx].
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "math_test_util.h"
#include "platform/math/math.h"

namespace oto {
namespace {

using test::angleGap;
using test::sameRotation;
using test::vecNear;

constexpr float kHalfRoot2 = 0.70710678f;

Quaternion yaw(float degrees) {
    return Quat::Euler(0, degrees, 0);
}

TEST(QuatTest, AngleAxisTurnsTheWayTheGameExpects) {
    struct {
        float degrees;
        Vector3 axis, v, expected;
    } const cases[] = {
        {90, Vec3::up(), Vec3::forward(), Vec3::right()},  // Ry: (0,0,1) -> (s, 0, c)
        {90, Vec3::up(), Vec3::right(), Vec3::back()},     // Ry: (1,0,0) -> (c, 0, -s)
        {-90, Vec3::up(), Vec3::forward(), Vec3::left()},
        {180, Vec3::up(), Vec3::forward(), Vec3::back()},
        {45, Vec3::up(), Vec3::forward(), {kHalfRoot2, 0, kHalfRoot2}},
        {90, Vec3::right(), Vec3::forward(), Vec3::down()},  // Rx: (0,0,1) -> (0, -s, c)
        {90, Vec3::right(), Vec3::up(), Vec3::forward()},    // Rx: (0,1,0) -> (0, c, s)
        {90, Vec3::forward(), Vec3::right(), Vec3::up()},    // Rz: (1,0,0) -> (c, s, 0)
        {90, Vec3::forward(), Vec3::up(), Vec3::left()},     // Rz: (0,1,0) -> (-s, c, 0)
        {90, {0, 2, 0}, Vec3::forward(), Vec3::right()},     // the axis is normalised
        {90, Vec3::down(), Vec3::forward(), Vec3::left()},
        {120, {1, 1, 1}, Vec3::right(), Vec3::up()},  // a third of a turn cycles x -> y -> z
        {120, {1, 1, 1}, Vec3::up(), Vec3::forward()},
        {450, Vec3::up(), Vec3::forward(), Vec3::right()},
        {30, Vec3::zero(), Vec3::forward(), Vec3::forward()},  // no axis, no turn
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(vecNear(Quat::AngleAxis(c.degrees, c.axis) * c.v, c.expected))
            << c.degrees << " about (" << c.axis.x << ", " << c.axis.y << ", " << c.axis.z << ")";
    }
    const Quaternion q = Quat::AngleAxis(90, Vec3::up());
    EXPECT_NEAR(q.w, kHalfRoot2, 1e-6f);
    EXPECT_NEAR(q.y, kHalfRoot2, 1e-6f);
    EXPECT_EQ(Quat::Rotate(q, {1, 2, 3}), q * Vector3(1, 2, 3));
}

TEST(QuatTest, EulerAppliesRollThenPitchThenYaw) {
    struct {
        Vector3 euler, v, expected;
    } const cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},
        {{0, 0, 90}, Vec3::right(), Vec3::up()},
        {{30, 0, 0}, Vec3::forward(), {0, -0.5f, 0.8660254f}},  // positive pitch is nose down
        // Pitch then yaw: (0, -0.5, 0.866) yawed 60: (c x + s z, y, c z - s x) = (0.75, -0.5, 0.433).
        {{30, 60, 0}, Vec3::forward(), {0.75f, -0.5f, 0.4330127f}},
        {{90, 90, 0}, Vec3::forward(), Vec3::down()},  // pitched down, yaw keeps it down
        {{90, 90, 0}, Vec3::up(), Vec3::right()},      // up -> forward by pitch, -> right by yaw
        {{0, 90, 90}, Vec3::right(), Vec3::up()},      // roll lifts right to up, yaw keeps it
        {{0, 90, 90}, Vec3::up(), Vec3::forward()},    // roll: up -> left, yaw: left -> forward
        // Roll before pitch: right -> up -> forward. Pitch first would leave right alone, then roll it up.
        {{90, 0, 90}, Vec3::right(), Vec3::forward()},
        {{0, 450, 0}, Vec3::forward(), Vec3::right()},
        {{0, -270, 0}, Vec3::forward(), Vec3::right()},
        {{-90, 0, 0}, Vec3::forward(), Vec3::up()},
        {{720, -360, 1080}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(vecNear(Quat::Euler(c.euler) * c.v, c.expected, 2e-5f))
            << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
        EXPECT_TRUE(vecNear(Quat::Euler(c.euler.x, c.euler.y, c.euler.z) * c.v, c.expected, 2e-5f));
    }
    // Components: Ry(90) Rx(90) = (h,0,h,0)(h,h,0,0) = (1/2, 1/2, 1/2, -1/2) with h = sqrt(1/2).
    const Quaternion q = Quat::Euler(90, 90, 0);
    EXPECT_NEAR(q.w, 0.5f, 1e-6f);
    EXPECT_NEAR(q.x, 0.5f, 1e-6f);
    EXPECT_NEAR(q.y, 0.5f, 1e-6f);
    EXPECT_NEAR(q.z, -0.5f, 1e-6f);
}

TEST(QuatTest, EulerMatchesAngleAxisProduct) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> deg(-400, 400);
    for (int i = 0; i < 100; ++i) {
        const float x = deg(rng), y = deg(rng), z = deg(rng);
        const Quaternion expected = Quat::AngleAxis(y, Vec3::up()) * Quat::AngleAxis(x, Vec3::right()) *
                                    Quat::AngleAxis(z, Vec3::forward());
        EXPECT_TRUE(sameRotation(Quat::Euler(x, y, z), expected)) << x << " " << y << " " << z;
    }
}

// A zero angle (either sign) takes a short way; the turns must still be the general formula's to
// the bit, so poses built from them never change with it.
TEST(QuatTest, ZeroAnglesGiveTheGeneralFormulasBits) {
    auto turn = [](double degrees, double ax, double ay, double az) {
        const double half = std::fmod(degrees, 720.0) * (3.14159265358979323846 / 180.0) * 0.5;
        const double s = std::sin(half);
        return glm::dquat(std::cos(half), ax * s, ay * s, az * s);
    };
    auto toFloat = [](const glm::dquat& q) {
        return Quaternion(float(q.w), float(q.x), float(q.y), float(q.z));
    };
    auto same = [](const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const float z = 0.0f;
    const Vector3 angles[] = {{0, 0, 0},   {-z, 0, 0},  {0, -z, -z}, {12.5f, 0, 0}, {0, -33, 0},
                              {0, 0, 271}, {-z, 40, z}, {7, 0, -z},  {-90, 180, 0}, {1e-30f, 0, -1e-30f}};
    for (const Vector3& a : angles) {
        const Quaternion expected = toFloat(turn(a.y, 0, 1, 0) * turn(a.x, 1, 0, 0) * turn(a.z, 0, 0, 1));
        EXPECT_TRUE(same(Quat::Euler(a), expected)) << a.x << " " << a.y << " " << a.z;
    }
    const Vector3 axes[] = {{0, 1, 0}, {0, -1, 0}, {-3, 0, 4}, {1, -1, 1}};
    for (const Vector3& axis : axes)
        for (const float degrees : {0.0f, -z, 15.0f}) {
            const double len =
                std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
            const Quaternion expected = toFloat(turn(degrees, axis.x / len, axis.y / len, axis.z / len));
            EXPECT_TRUE(same(Quat::AngleAxis(degrees, axis), expected))
                << degrees << " about " << axis.x << " " << axis.y << " " << axis.z;
        }
}

TEST(QuatTest, ProductAppliesTheRightOperandFirst) {
    const Quaternion yawRight = Quat::Euler(0, 90, 0), pitchDown = Quat::Euler(90, 0, 0);
    EXPECT_TRUE(vecNear((yawRight * pitchDown) * Vec3::forward(), Vec3::down()));
    EXPECT_TRUE(vecNear((pitchDown * yawRight) * Vec3::forward(), Vec3::right()));
    EXPECT_TRUE(vecNear(Quat::Inverse(yawRight) * Vec3::right(), Vec3::forward()));
    EXPECT_TRUE(
        sameRotation(Quat::Inverse(Quat::Euler(10, 20, 30)) * Quat::Euler(10, 20, 30), Quat::identity()));
}

TEST(QuatTest, EulerAnglesReadBack) {
    struct {
        Vector3 in, out;
        float tol;
    } const cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 1e-4f},
        {{10, 20, 30}, {10, 20, 30}, 1e-3f},
        {{80, 200, 300}, {80, 200, 300}, 1e-3f},
        {{45, 90, 0}, {45, 90, 0}, 1e-3f},
        {{0, 180, 0}, {0, 180, 0}, 1e-3f},
        {{-10, -20, -30}, {350, 340, 330}, 1e-3f},
        {{370, 380, 390}, {10, 20, 30}, 1e-3f},
        {{-350, 765, -720}, {10, 45, 0}, 1e-3f},
        // Pitch past vertical: sx = sin 100, cx = -cos 80 < 0, so x' = 80 and yaw, roll = atan2(0, -c) = 180.
        {{100, 0, 0}, {80, 180, 180}, 1e-3f},
        {{180, 0, 0}, {0, 180, 180}, 1e-3f},
        {{0, 0, 180}, {0, 0, 180}, 1e-3f},
        // Gimbal lock, straight down: R row 0 holds cos(y - z), sin(y - z); it all goes into yaw.
        {{90, 30, 20}, {90, 10, 0}, 1e-3f},
        {{90, 0, 45}, {90, 315, 0}, 1e-3f},
        {{450, 0, 0}, {90, 0, 0}, 1e-3f},
        // Straight up: row 0 holds cos(y + z), -sin(y + z).
        {{-90, 30, 20}, {270, 50, 0}, 1e-3f},
        {{270, 0, 0}, {270, 0, 0}, 1e-3f},
        // Next to the lock yaw and roll stay separate, a little noisier.
        {{89.99f, 10, 20}, {89.99f, 10, 20}, 0.01f},
        {{-89.99f, 10, 20}, {270.01f, 10, 20}, 0.01f},
    };
    for (const auto& c : cases) {
        const Vector3 e = Quat::EulerAngles(Quat::Euler(c.in));
        const auto where = ::testing::Message()
                           << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ") read back as ("
                           << e.x << ", " << e.y << ", " << e.z << ")";
        EXPECT_LE(angleGap(e.x, c.out.x), c.tol) << where;
        EXPECT_LE(angleGap(e.y, c.out.y), c.tol) << where;
        EXPECT_LE(angleGap(e.z, c.out.z), c.tol) << where;
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f) << where;
            EXPECT_LT(a, 360.0f) << where;
        }
    }
    // Length does not matter; a zero quaternion reads as no rotation.
    const Quaternion q = Quat::Euler(10, 20, 30);
    const Vector3 scaled = Quat::EulerAngles(Quaternion(2 * q.w, 2 * q.x, 2 * q.y, 2 * q.z));
    EXPECT_TRUE(vecNear(scaled, {10, 20, 30}, 1e-3f));
    EXPECT_EQ(Quat::EulerAngles(Quaternion(0, 0, 0, 0)), Vec3::zero());
}

TEST(QuatTest, EulerAnglesRoundTripAnyRotation) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> deg(-720, 720);
    for (int i = 0; i < 500; ++i) {
        const Quaternion q = Quat::Euler(deg(rng), deg(rng), deg(rng));
        const Vector3 e = Quat::EulerAngles(q);
        EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.x;
        for (float a : {e.x, e.y, e.z}) {
            ASSERT_GE(a, 0.0f);
            ASSERT_LT(a, 360.0f);
        }
        EXPECT_TRUE(sameRotation(Quat::Euler(e), q, 0.01f)) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(QuatTest, LookRotation) {
    struct {
        Vector3 forward, up, euler;
    } const cases[] = {
        {Vec3::forward(), Vec3::up(), {0, 0, 0}},
        {Vec3::right(), Vec3::up(), {0, 90, 0}},
        {Vec3::back(), Vec3::up(), {0, 180, 0}},
        {Vec3::left(), Vec3::up(), {0, 270, 0}},
        {{1, 0, 1}, Vec3::up(), {0, 45, 0}},
        {{0, -1, 1}, Vec3::up(), {45, 0, 0}},  // looking down is positive pitch
        {{0, 1, 1}, Vec3::up(), {-45, 0, 0}},
        // right = Cross(right, forward) = down, so the car lies on its right side: right -> down.
        {Vec3::forward(), Vec3::right(), {0, 0, -90}},
        {Vec3::forward(), {0, 1, 1}, {0, 0, 0}},  // up need not be perpendicular
        {Vec3::forward(), {0, 5, 0}, {0, 0, 0}},  // nor unit length
        // forward -> right, up -> forward: column 1 of R with x = 0, y = 90 is (0, cz, sz), so z = 90.
        {Vec3::right(), Vec3::forward(), {0, 90, 90}},
        // Looking along up: the smallest turn from +Z.
        {Vec3::down(), Vec3::up(), {90, 0, 0}},
        {Vec3::up(), Vec3::up(), {-90, 0, 0}},
        {Vec3::right(), Vec3::right(), {0, 90, 0}},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quat::LookRotation(c.forward, c.up);
        EXPECT_TRUE(sameRotation(q, Quat::Euler(c.euler)))
            << "forward (" << c.forward.x << ", " << c.forward.y << ", " << c.forward.z << ") up (" << c.up.x
            << ", " << c.up.y << ", " << c.up.z << ")";
        EXPECT_TRUE(vecNear(q * Vec3::forward(), Vec3::Normalize(c.forward)));
    }
    EXPECT_TRUE(vecNear(Quat::LookRotation(Vec3::right()) * Vec3::right(), Vec3::back()));
    EXPECT_TRUE(vecNear(Quat::LookRotation(Vec3::up()) * Vec3::up(), Vec3::back()));
    EXPECT_TRUE(vecNear(Quat::LookRotation(Vec3::down()) * Vec3::up(), Vec3::forward()));
    EXPECT_TRUE(sameRotation(Quat::LookRotation(Vec3::zero()), Quat::identity()));
}

TEST(QuatTest, LookRotationKeepsUpOnTheUpSide) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 200; ++i) {
        const Vector3 f(unit(rng), unit(rng), unit(rng)), u(unit(rng), unit(rng), unit(rng));
        if (Vec3::Magnitude(f) < 0.1f || Vec3::Magnitude(u) < 0.1f || Vec3::Angle(f, u) < 5 ||
            Vec3::Angle(f, u) > 175) {
            continue;
        }
        const Quaternion q = Quat::LookRotation(f, u);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_TRUE(vecNear(q * Vec3::forward(), Vec3::Normalize(f), 1e-5f));
        const Vector3 newUp = q * Vec3::up();
        EXPECT_NEAR(Vec3::Dot(newUp, Vec3::Normalize(f)), 0.0f, 1e-5f);
        // The new up is the normalised part of `up` perpendicular to forward.
        EXPECT_TRUE(vecNear(newUp, Vec3::Normalize(Vec3::ProjectOnPlane(u, f)), 1e-4f));
    }
}

TEST(QuatTest, FromToRotation) {
    EXPECT_TRUE(sameRotation(Quat::FromToRotation(Vec3::forward(), Vec3::right()), yaw(90)));
    EXPECT_TRUE(sameRotation(Quat::FromToRotation(Vec3::forward(), Vec3::down()), Quat::Euler(90, 0, 0)));
    EXPECT_TRUE(sameRotation(Quat::FromToRotation({0, 0, 3}, {0, 0, 1}), Quat::identity()));
    EXPECT_TRUE(sameRotation(Quat::FromToRotation(Vec3::zero(), Vec3::up()), Quat::identity()));
    // Opposite vectors: a horizontal U-turn stays upright, a vertical flip turns about right.
    const Quaternion uTurn = Quat::FromToRotation(Vec3::forward(), Vec3::back());
    EXPECT_TRUE(vecNear(uTurn * Vec3::forward(), Vec3::back()));
    EXPECT_TRUE(vecNear(uTurn * Vec3::up(), Vec3::up()));
    const Quaternion flip = Quat::FromToRotation(Vec3::up(), Vec3::down());
    EXPECT_TRUE(vecNear(flip * Vec3::up(), Vec3::down()));
    EXPECT_TRUE(vecNear(flip * Vec3::right(), Vec3::right()));

    std::mt19937 rng(9);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 200; ++i) {
        const Vector3 a(unit(rng), unit(rng), unit(rng)), b(unit(rng), unit(rng), unit(rng));
        if (Vec3::Magnitude(a) < 0.1f || Vec3::Magnitude(b) < 0.1f) {
            continue;
        }
        const Quaternion q = Quat::FromToRotation(a, b);
        EXPECT_TRUE(vecNear(q * Vec3::Normalize(a), Vec3::Normalize(b), 1e-5f));
        EXPECT_NEAR(Quat::Angle(Quat::identity(), q), Vec3::Angle(a, b), 1e-3f);  // the smallest turn
    }
}

TEST(QuatTest, AngleBetweenRotations) {
    struct {
        Quaternion a, b;
        float degrees;
    } const cases[] = {
        {Quat::identity(), yaw(90), 90},
        {yaw(10), yaw(350), 20},
        {Quat::identity(), yaw(180), 180},
        {Quat::identity(), yaw(270), 90},
        {yaw(30), -yaw(30), 0},  // q and -q are the same rotation
        // (h,h,0,0) vs (h,0,h,0): dot 1/2, so half the angle is 60.
        {Quat::Euler(90, 0, 0), yaw(90), 120},
        {Quat::identity(), yaw(0.01f), 0.01f},  // small turns are not rounded to zero
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Quat::Angle(c.a, c.b), c.degrees, 1e-4f);
        EXPECT_NEAR(Quat::Angle(c.b, c.a), c.degrees, 1e-4f);
    }
    EXPECT_NEAR(Quat::Dot(Quat::identity(), yaw(90)), kHalfRoot2, 1e-6f);
}

TEST(QuatTest, LerpAndSlerp) {
    struct {
        Quaternion a, b;
        float t;
        Quaternion slerp, nlerp;
    } const cases[] = {
        {Quat::identity(), yaw(90), 0.5f, yaw(45), yaw(45)},
        // Slerp keeps the angle linear in t; nlerp of (1,0,0,0) and (c45,0,s45,0) at 1/4 is
        // (3/4 + c45/4, 0, s45/4, 0), a yaw of 2 atan(0.17678 / 0.92678) = 21.599 degrees.
        {Quat::identity(), yaw(90), 0.25f, yaw(22.5f), yaw(21.599f)},
        {Quat::identity(), -yaw(90), 0.5f, yaw(45), yaw(45)},           // the short way despite the sign
        {yaw(10), yaw(350), 0.5f, Quat::identity(), Quat::identity()},  // across 0, not through 180
        {Quat::identity(), yaw(90), 2.0f, yaw(90), yaw(90)},            // t clamped
        {Quat::identity(), yaw(90), -1.0f, Quat::identity(), Quat::identity()},
        {Quat::identity(), yaw(1), 0.5f, yaw(0.5f), yaw(0.5f)},  // nearly equal ends
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(sameRotation(Quat::Slerp(c.a, c.b, c.t), c.slerp, 2e-3f)) << "slerp t " << c.t;
        EXPECT_TRUE(sameRotation(Quat::Lerp(c.a, c.b, c.t), c.nlerp, 2e-3f)) << "nlerp t " << c.t;
        EXPECT_NEAR(glm::length(Quat::Lerp(c.a, c.b, c.t)), 1.0f, 1e-6f);
    }
    // Between different axes the midpoint is equally far from both ends: 60 each of the 120.
    const Quaternion mid = Quat::Slerp(Quat::Euler(90, 0, 0), yaw(90), 0.5f);
    EXPECT_NEAR(Quat::Angle(mid, Quat::Euler(90, 0, 0)), 60, 1e-3f);
    EXPECT_NEAR(Quat::Angle(mid, yaw(90)), 60, 1e-3f);

    EXPECT_TRUE(sameRotation(Quat::SlerpUnclamped(Quat::identity(), yaw(45), 2.0f), yaw(90)));
    EXPECT_TRUE(sameRotation(Quat::SlerpUnclamped(Quat::identity(), yaw(45), -1.0f), yaw(-45)));
}

TEST(QuatTest, RotateTowardsStepsAndStops) {
    const Quaternion target = yaw(90);
    EXPECT_TRUE(sameRotation(Quat::RotateTowards(Quat::identity(), target, 30), yaw(30)));
    EXPECT_TRUE(sameRotation(Quat::RotateTowards(Quat::identity(), Quat::Euler(90, 0, 0), 45),
                             Quat::Euler(45, 0, 0)));
    EXPECT_EQ(Quat::RotateTowards(Quat::identity(), target, 90), target);  // exactly, not nearly
    EXPECT_EQ(Quat::RotateTowards(Quat::identity(), target, 100), target);
    EXPECT_EQ(Quat::RotateTowards(target, target, 5), target);

    Quaternion q = Quat::identity();
    const float expectedAngles[] = {40, 80, 90, 90};
    for (float expected : expectedAngles) {
        q = Quat::RotateTowards(q, target, 40);
        EXPECT_NEAR(Quat::Angle(Quat::identity(), q), expected, 1e-3f);
    }
    EXPECT_EQ(q, target);

    // A negative step turns away, and no further than the opposite rotation.
    EXPECT_TRUE(sameRotation(Quat::RotateTowards(Quat::identity(), target, -30), yaw(-30)));
    const Quaternion away = Quat::RotateTowards(Quat::identity(), target, -1000);
    EXPECT_NEAR(Quat::Angle(away, target), 180, 1e-3f);
    EXPECT_TRUE(sameRotation(away, yaw(-90)));
}

TEST(QuatTest, NormalizeAndIsFinite) {
    const Quaternion n = Quat::Normalize(Quaternion(0, 3, 0, 4));
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
    EXPECT_EQ(Quat::Normalize(Quaternion(2, 0, 0, 0)), Quat::identity());
    EXPECT_EQ(Quat::Normalize(Quaternion(0, 0, 0, 0)), Quat::identity());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Quat::IsFinite(Quat::Euler(10, 20, 30)));
    EXPECT_FALSE(Quat::IsFinite(Quaternion(nan, 0, 0, 0)));
    EXPECT_FALSE(Quat::IsFinite(Quaternion(1, 0, Mathf::Infinity, 0)));
    EXPECT_EQ(Quat::Normalize(Quaternion(nan, 0, 0, 0)), Quat::identity());
}

}  // namespace
}  // namespace oto
