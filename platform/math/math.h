#pragma once
// Vectors, quaternions and the helpers the game calls, in the game's conventions:
// left-handed, +X right, +Y up, +Z forward; a positive rotation about an axis is clockwise when
// seen from the axis' tip looking back at the origin (the left-hand rule: positive yaw about +Y turns
// forward to the right, positive pitch about +X turns forward down, positive roll about +Z turns right
// up); Euler angles are degrees applied Z, then X, then Y; eulerAngles read back in 0..360; `a * b`
// applies b first, in a's frame. Units: metres, seconds, degrees.
//
// The numbers are plain glm: a rotation matrix does not care which hand draws the axes, so glm's
// quaternion product and vector rotation already give the results above (rotating +Z by +90° about
// +Y gives +X, to the right).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace oto {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // construct with Quaternion(w, x, y, z); members are .x .y .z .w
using Matrix4x4 = glm::mat4;

// RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& a, const Color& b, float t);  // t clamped to 0..1
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.17549435e-38f;
    static constexpr float Infinity = __builtin_huge_valf();

    // The small ones live here so the car's per-wheel maths does not pay a call for each.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }  // t clamped to 0..1
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v);  // clamped to 0..1; 0 when a == b
    static float LerpAngle(float a, float b, float t);    // degrees, the short way round
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);  // degrees
    // Equal within a small relative tolerance: max(1e-6 * max(|a|, |b|), 8 * Epsilon).
    static bool Approximately(float a, float b);
    static float Repeat(float t, float length);            // t wrapped into 0..length
    static float PingPong(float t, float length);          // t bounced back and forth in 0..length
    static float DeltaAngle(float current, float target);  // shortest difference in -180..180
    static float Sign(float v);                            // 1 for v >= 0, -1 otherwise
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target; velocity is state kept by the caller.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
};

// Helpers for Vector3 (vectors themselves are glm::vec3).
struct Vec3 {
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    static float Dot(const Vector3& a, const Vector3& b);
    // The standard cross product. In the left-handed frame Cross(right, up) = forward.
    static Vector3 Cross(const Vector3& a, const Vector3& b);
    static float Magnitude(const Vector3& v);
    static float SqrMagnitude(const Vector3& v);
    static Vector3 Normalize(const Vector3& v);  // zero for vectors shorter than 1e-5
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 Scale(const Vector3& a, const Vector3& b);  // component-wise product
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees, -180..180, with the sign of a rotation about `axis` that takes `from` towards
    // `to` (SignedAngle(forward, right, up) = +90). The size is the full 3D angle, not the angle
    // projected onto the plane of `axis`; opposite vectors give +180.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static bool IsFinite(const Vector3& v);
};

// Helpers for Quaternion.
struct Quat {
    static Quaternion identity() { return Quaternion(1, 0, 0, 0); }
    // Rotation by Euler angles in degrees: z about Z first, then x about X, then y about Y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees);
    // The Euler angles of a rotation, each in 0..360 (x folded into -90..90 before wrapping). At
    // gimbal lock (x = 90 or 270) z reads 0 and the whole turn about the vertical goes into y.
    static Vector3 EulerAngles(const Quaternion& q);
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Rotation whose +Z looks along `forward` with +Y as close to `up` as possible.
    // Identity for a zero forward; a forward parallel to up gives the smallest turn from +Z to it.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up());
    // Smallest rotation taking `from` to `to`; for opposite vectors, half a turn about the axis
    // closest to up (right when `from` is vertical). Identity if either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& q);
    static float Dot(const Quaternion& a, const Quaternion& b);
    static float Angle(const Quaternion& a, const Quaternion& b);                // degrees, 0..180
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);   // nlerp, t clamped
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns by at most maxDegreesDelta, returning `to` once within reach; a negative step turns away,
    // up to the opposite rotation.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    static Quaternion Normalize(const Quaternion& q);              // identity for a zero or non-finite q
    static Vector3 Rotate(const Quaternion& q, const Vector3& v);  // same as q * v
    static bool IsFinite(const Quaternion& q);
};

// Translation * rotation * scale.
Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);

}  // namespace oto
