// Scalar helpers, colours, Vector3 helpers and TRS. Quaternions live in quaternion.cpp.
#include "platform/math/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace oto {

// ---- Color ----------------------------------------------------------------------------------------------

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// ---- Mathf ----------------------------------------------------------------------------------------------

float Mathf::InverseLerp(float a, float b, float v) {
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((v - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    // Chase the nearest copy of the target so the turn goes the short way round.
    return MoveTowards(current, current + delta, maxDelta);
}

bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Repeat(float t, float length) {
    // The clamp catches float rounding that would land a hair outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Mathf::Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // A zero smooth time would divide by zero; a tenth of a millisecond is already a jump.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap polynomial stand-in for exp(-x), good enough over the frame steps the game takes.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Never overshoot: arriving means stopping there. Velocity is set to zero directly rather than
    // (output - target) / deltaTime, which is 0/0 when a paused frame (deltaTime 0) sits on the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

// ---- Vec3 -----------------------------------------------------------------------------------------------

float Vec3::Dot(const Vector3& a, const Vector3& b) {
    return glm::dot(a, b);
}

Vector3 Vec3::Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}

float Vec3::Magnitude(const Vector3& v) {
    return std::sqrt(glm::dot(v, v));
}

float Vec3::SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}

Vector3 Vec3::Normalize(const Vector3& v) {
    const float mag = Magnitude(v);
    if (mag > 1e-5f) {
        return v / mag;
    }
    return zero();
}

float Vec3::Distance(const Vector3& a, const Vector3& b) {
    return Magnitude(a - b);
}

Vector3 Vec3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}

Vector3 Vec3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

Vector3 Vec3::Scale(const Vector3& a, const Vector3& b) {
    return a * b;
}

Vector3 Vec3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = SqrMagnitude(v);
    if (sqr > maxLength * maxLength) {
        return v * (maxLength / std::sqrt(sqr));
    }
    return v;
}

Vector3 Vec3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = SqrMagnitude(onNormal);
    if (sqr < Mathf::Epsilon) {
        return zero();
    }
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vec3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqr = SqrMagnitude(planeNormal);
    if (sqr < Mathf::Epsilon) {
        return v;
    }
    return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

Vector3 Vec3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDist = SqrMagnitude(toTarget);
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget * (maxDistanceDelta / std::sqrt(sqrDist));
}

float Vec3::Angle(const Vector3& from, const Vector3& to) {
    // Below this the direction of either vector is noise.
    constexpr float kMinLengthProduct = 1e-15f;
    if (std::sqrt(SqrMagnitude(from) * SqrMagnitude(to)) < kMinLengthProduct) {
        return 0.0f;
    }
    // atan2 of sine and cosine stays accurate for small angles, where acos(dot) rounds to zero.
    return std::atan2(Magnitude(Cross(from, to)), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vec3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

bool Vec3::IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// ---- TRS ------------------------------------------------------------------------------------------------

Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    return glm::scale(glm::translate(Matrix4x4(1.0f), t) * glm::mat4_cast(r), s);
}

}  // namespace oto
