// Vector3 helpers and TRS. Expected values are worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "math_test_util.h"
#include "platform/math/math.h"

namespace oto {
namespace {

using test::vecNear;

TEST(Vec3Test, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vec3::Cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(Vec3::Cross(Vec3::up(), Vec3::forward()), Vec3::right());
    EXPECT_EQ(Vec3::Cross(Vec3::forward(), Vec3::right()), Vec3::up());
    EXPECT_EQ(Vec3::Cross(Vec3::up(), Vec3::right()), Vec3::back());
    EXPECT_EQ(Vec3::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(-3, 6, -3));
    EXPECT_EQ(Vec3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
}

TEST(Vec3Test, LengthsAndNormalize) {
    EXPECT_FLOAT_EQ(Vec3::Magnitude({3, 0, 4}), 5);
    EXPECT_FLOAT_EQ(Vec3::SqrMagnitude({3, 0, 4}), 25);
    EXPECT_FLOAT_EQ(Vec3::Distance({1, 2, 3}, {4, 6, 3}), 5);
    EXPECT_TRUE(vecNear(Vec3::Normalize({3, 0, 4}), {0.6f, 0, 0.8f}));
    EXPECT_TRUE(vecNear(Vec3::Normalize({0, -1e-4f, 0}), Vec3::down()));
    EXPECT_EQ(Vec3::Normalize({1e-6f, 0, 0}), Vec3::zero());
    EXPECT_EQ(Vec3::Normalize(Vec3::zero()), Vec3::zero());

    EXPECT_TRUE(vecNear(Vec3::ClampMagnitude({3, 0, 4}, 2), {1.2f, 0, 1.6f}));
    EXPECT_EQ(Vec3::ClampMagnitude({3, 0, 4}, 10), Vector3(3, 0, 4));
    EXPECT_EQ(Vec3::ClampMagnitude({3, 0, 4}, 5), Vector3(3, 0, 4));
    EXPECT_EQ(Vec3::Scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
}

TEST(Vec3Test, LerpClampsOnlyWhenAsked) {
    const Vector3 a(0, 0, 0), b(10, -2, 4);
    EXPECT_TRUE(vecNear(Vec3::Lerp(a, b, 0.5f), {5, -1, 2}));
    EXPECT_EQ(Vec3::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vec3::Lerp(a, b, -0.5f), a);
    EXPECT_TRUE(vecNear(Vec3::LerpUnclamped(a, b, 1.5f), {15, -3, 6}));
    EXPECT_TRUE(vecNear(Vec3::LerpUnclamped(a, b, -0.5f), {-5, 1, -2}));
}

TEST(Vec3Test, ProjectAndProjectOnPlane) {
    struct {
        Vector3 v, n, onNormal, onPlane;
    } const cases[] = {
        {{1, 2, 3}, {0, 1, 0}, {0, 2, 0}, {1, 0, 3}},
        {{1, 2, 3}, {0, 5, 0}, {0, 2, 0}, {1, 0, 3}},  // length of the normal does not matter
        {{1, 2, 3}, {0, -1, 0}, {0, 2, 0}, {1, 0, 3}},
        // dot 3, |n|^2 2: along (1.5, 1.5, 0), in plane (-0.5, 0.5, 3).
        {{1, 2, 3}, {1, 1, 0}, {1.5f, 1.5f, 0}, {-0.5f, 0.5f, 3}},
        {{4, 0, 0}, {0, 0, 1}, {0, 0, 0}, {4, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(vecNear(Vec3::Project(c.v, c.n), c.onNormal));
        EXPECT_TRUE(vecNear(Vec3::ProjectOnPlane(c.v, c.n), c.onPlane));
    }
    // A zero normal has no direction: nothing along it, everything in its "plane".
    EXPECT_EQ(Vec3::Project({1, 2, 3}, Vec3::zero()), Vec3::zero());
    EXPECT_EQ(Vec3::ProjectOnPlane({1, 2, 3}, Vec3::zero()), Vector3(1, 2, 3));
}

TEST(Vec3Test, MoveTowardsNeverOvershoots) {
    EXPECT_TRUE(vecNear(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
    EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 20), Vector3(10, 0, 0));
    EXPECT_TRUE(vecNear(Vec3::MoveTowards({0, 0, 0}, {3, 4, 0}, 1), {0.6f, 0.8f, 0}));
    EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {3, 4, 0}, 5), Vector3(3, 4, 0));
    EXPECT_EQ(Vec3::MoveTowards({1, 1, 1}, {3, 4, 0}, 0), Vector3(1, 1, 1));
    EXPECT_EQ(Vec3::MoveTowards({1, 1, 1}, {1, 1, 1}, 2), Vector3(1, 1, 1));

    Vector3 p(0, 0, 0);
    const Vector3 target(1, 2, 2);  // 3 away, reached on the fourth step of 0.8
    for (int i = 0; i < 6; ++i) {
        p = Vec3::MoveTowards(p, target, 0.8f);
        EXPECT_LE(Vec3::Distance({0, 0, 0}, p), 3.0f + 1e-5f) << "step " << i;
        EXPECT_TRUE(vecNear(Vec3::Normalize(p), {1.0f / 3, 2.0f / 3, 2.0f / 3})) << "step " << i;
    }
    EXPECT_EQ(p, target);
}

TEST(Vec3Test, AngleAndSignedAngle) {
    struct {
        Vector3 from, to, axis;
        float angle, signedAngle;
    } const cases[] = {
        {Vec3::forward(), Vec3::right(), Vec3::up(), 90, 90},  // turning right is positive yaw
        {Vec3::forward(), Vec3::left(), Vec3::up(), 90, -90},
        {Vec3::forward(), Vec3::right(), Vec3::down(), 90, -90},  // flipping the axis flips the sign
        {Vec3::right(), Vec3::up(), Vec3::forward(), 90, 90},     // positive roll lifts the right side
        {Vec3::up(), Vec3::forward(), Vec3::right(), 90, 90},     // positive pitch tips up towards forward
        {Vec3::forward(), Vec3::down(), Vec3::right(), 90, 90},   // ... and forward down
        {Vec3::forward(), Vec3::back(), Vec3::up(), 180, 180},
        {Vec3::forward(), {1, 0, 1}, Vec3::up(), 45, 45},
        {{0, 0, 5}, {-3, 0, 3}, Vec3::up(), 45, -45},         // lengths do not matter
        {Vec3::forward(), Vec3::right(), {0, 1, 1}, 90, 90},  // sign only needs the axis' side
        {Vec3::forward(), Vec3::forward(), Vec3::up(), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Vec3::Angle(c.from, c.to), c.angle, 1e-4f);
        EXPECT_NEAR(Vec3::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-4f);
    }
    EXPECT_EQ(Vec3::Angle(Vec3::zero(), Vec3::right()), 0.0f);
    EXPECT_EQ(Vec3::Angle(Vec3::forward(), Vector3(0, 0, 1e-20f)), 0.0f);
    // Small angles keep their precision: 1e-4 rad.
    EXPECT_NEAR(Vec3::Angle(Vec3::forward(), {0, 1e-4f, 1}), 1e-4f * 57.2957795f, 1e-6f);
}

TEST(Vec3Test, SignedAngleMatchesAngleAxis) {
    // Rotating v by theta about an axis perpendicular to it must read back as +theta.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1), degrees(-179, 179);
    for (int i = 0; i < 200; ++i) {
        const Vector3 axis = Vec3::Normalize({unit(rng), unit(rng), unit(rng)});
        const Vector3 v = Vec3::ProjectOnPlane({unit(rng), unit(rng), unit(rng)}, axis);
        if (Vec3::Magnitude(v) < 0.1f || axis == Vec3::zero()) {
            continue;
        }
        const float theta = degrees(rng);
        const Vector3 turned = Quat::AngleAxis(theta, axis) * v;
        EXPECT_NEAR(Vec3::SignedAngle(v, turned, axis), theta, 2e-3f);
    }
}

TEST(Vec3Test, IsFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Vec3::IsFinite({1, -2, 3e30f}));
    EXPECT_FALSE(Vec3::IsFinite({nan, 0, 0}));
    EXPECT_FALSE(Vec3::IsFinite({0, Mathf::Infinity, 0}));
    EXPECT_FALSE(Vec3::IsFinite({0, 0, -Mathf::Infinity}));
}

TEST(TRSTest, ScalesThenRotatesThenTranslates) {
    const Matrix4x4 m = TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2});
    // (1,0,0) scaled to (2,0,0), yawed right 90 to (0,0,-2), moved to (1,2,1).
    const Vector4 p = m * Vector4(1, 0, 0, 1);
    EXPECT_TRUE(vecNear(Vector3(p), {1, 2, 1}));
    EXPECT_FLOAT_EQ(p.w, 1);
    // Directions (w = 0) ignore the translation: forward scaled to (0,0,2), yawed to (2,0,0).
    EXPECT_TRUE(vecNear(Vector3(m * Vector4(0, 0, 1, 0)), {2, 0, 0}));
    // Non-uniform scale applies in the object's own axes, before the turn.
    const Matrix4x4 stretched = TRS(Vec3::zero(), Quat::Euler(0, 90, 0), {1, 1, 3});
    EXPECT_TRUE(vecNear(Vector3(stretched * Vector4(0, 0, 1, 1)), {3, 0, 0}));
    EXPECT_TRUE(vecNear(Vector3(stretched * Vector4(1, 0, 0, 1)), {0, 0, -1}));
    EXPECT_EQ(TRS(Vec3::zero(), Quat::identity(), Vec3::one()), Matrix4x4(1.0f));
}

}  // namespace
}  // namespace oto
