// Quaternion helpers. Angle conversions run in double so that Euler angles far from zero (a wheel that
// has spun for a minute) and readbacks next to gimbal lock keep float precision in the result.
#include <algorithm>
#include <cmath>

#include "platform/math/math.h"

namespace oto {

namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Wraps degrees into 0..360, never returning 360 itself after the cast to float.
float wrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) {
        d += 360.0;
    }
    const float f = static_cast<float>(d);
    return f >= 360.0f ? 0.0f : f;
}

// Rotation by `degrees` about a unit axis (given as components), built in double.
glm::dquat axisRotation(double degrees, double ax, double ay, double az) {
    if (degrees == 0.0) {
        // No turn (most of a car's parts, a wheel going straight): cos is 1 and sin the zero itself,
        // with its sign, exactly as below.
        return glm::dquat(1.0, ax * degrees, ay * degrees, az * degrees);
    }
    const double half = std::fmod(degrees, 720.0) * kDeg2Rad * 0.5;
    const double s = std::sin(half);
    return glm::dquat(std::cos(half), ax * s, ay * s, az * s);
}

Quaternion toFloat(const glm::dquat& q) {
    return Quaternion(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                      static_cast<float>(q.z));
}

}  // namespace

Quaternion Quat::Euler(float x, float y, float z) {
    // Roll about forward first, then pitch about right, then yaw about up.
    const glm::dquat q = axisRotation(y, 0, 1, 0) * axisRotation(x, 1, 0, 0) * axisRotation(z, 0, 0, 1);
    return toFloat(q);
}

Quaternion Quat::Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 Quat::EulerAngles(const Quaternion& q) {
    const double len =
        std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (len < 1e-12 || !IsFinite(q)) {
        return Vec3::zero();
    }
    const double w = q.w / len, x = q.x / len, y = q.y / len, z = q.z / len;

    // Elements of R = Ry(yaw) * Rx(pitch) * Rz(roll), row-column:
    //   m02 = sin(yaw)cos(pitch)  m12 = -sin(pitch)            m22 = cos(yaw)cos(pitch)
    //   m10 = cos(pitch)sin(roll) m11 = cos(pitch)cos(roll)
    const double m00 = 1 - 2 * (y * y + z * z);
    const double m01 = 2 * (x * y - w * z);
    const double m02 = 2 * (x * z + w * y);
    const double m10 = 2 * (x * y + w * z);
    const double m11 = 1 - 2 * (x * x + z * z);
    const double m12 = 2 * (y * z - w * x);
    const double m22 = 1 - 2 * (x * x + y * y);

    const double cosPitch = std::sqrt(m02 * m02 + m22 * m22);
    // Within about 0.0006 degrees of straight up or down, yaw and roll turn about the same axis and
    // only their difference (or sum) is defined; all of it goes into yaw and roll reads zero.
    constexpr double kGimbalCos = 1e-5;
    double pitch, yaw, roll;
    if (cosPitch < kGimbalCos) {
        roll = 0.0;
        if (-m12 > 0.0) {
            pitch = 90.0;  // m00 = cos(yaw - roll), m01 = sin(yaw - roll)
            yaw = std::atan2(m01, m00) * kRad2Deg;
        } else {
            pitch = -90.0;  // m00 = cos(yaw + roll), m01 = -sin(yaw + roll)
            yaw = std::atan2(-m01, m00) * kRad2Deg;
        }
    } else {
        pitch = std::atan2(-m12, cosPitch) * kRad2Deg;
        yaw = std::atan2(m02, m22) * kRad2Deg;
        roll = std::atan2(m10, m11) * kRad2Deg;
    }
    return {wrapDegrees(pitch), wrapDegrees(yaw), wrapDegrees(roll)};
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
    const double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (len < 1e-12) {
        return identity();
    }
    return toFloat(axisRotation(degrees, axis.x / len, axis.y / len, axis.z / len));
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Vec3::Normalize(forward);
    if (f == Vec3::zero()) {
        return identity();
    }
    const Vector3 right = Vec3::Cross(Vec3::Normalize(up), f);
    if (Vec3::SqrMagnitude(right) < 1e-10f) {
        // Looking straight along `up` leaves the roll undefined; the smallest turn from +Z keeps the
        // up that tilts least from where it was.
        return FromToRotation(Vec3::forward(), f);
    }
    const Vector3 r = Vec3::Normalize(right);
    const Vector3 u = Vec3::Cross(f, r);
    return Normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Vec3::Normalize(from);
    const Vector3 b = Vec3::Normalize(to);
    if (a == Vec3::zero() || b == Vec3::zero()) {
        return identity();
    }
    const float d = Vec3::Dot(a, b);
    if (d < -1.0f + 1e-6f) {
        // Opposite vectors: half a turn about the axis perpendicular to `from` that is closest to up
        // (or to right when `from` is vertical), so a car turned around stays upright.
        const Vector3 hint = std::fabs(a.y) < 0.9f ? Vec3::up() : Vec3::right();
        const Vector3 axis = Vec3::Normalize(hint - a * Vec3::Dot(hint, a));
        return Quaternion(0.0f, axis.x, axis.y, axis.z);
    }
    // Half-way quaternion: (1 + cos, sin * axis) normalised is the rotation by the full angle.
    const Vector3 c = Vec3::Cross(a, b);
    return Normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion Quat::Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

float Quat::Dot(const Quaternion& a, const Quaternion& b) {
    return glm::dot(a, b);
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    const Quaternion d = glm::conjugate(Normalize(a)) * Normalize(b);
    // atan2 keeps small angles exact where acos(|w|) rounds them away; |w| takes q and -q as equal.
    const float sinHalf = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(sinHalf, std::fabs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    const Quaternion bb = Dot(a, b) < 0.0f ? -b : b;
    return Normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                a.z + (bb.z - a.z) * t));
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quat::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion na = Normalize(a);
    Quaternion nb = Normalize(b);
    float cosTheta = Dot(na, nb);
    if (cosTheta < 0.0f) {
        nb = -nb;  // the short way round
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f) {
        // Nearly the same rotation: sin(theta) is too small to divide by, and the arc is a line.
        const Quaternion q(na.w + (nb.w - na.w) * t, na.x + (nb.x - na.x) * t, na.y + (nb.y - na.y) * t,
                           na.z + (nb.z - na.z) * t);
        return Normalize(q);
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize(Quaternion(wa * na.w + wb * nb.w, wa * na.x + wb * nb.x, wa * na.y + wb * nb.y,
                                wa * na.z + wb * nb.z));
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || angle <= maxDegreesDelta) {
        return to;
    }
    // A negative step turns away from `to`, but no further than the opposite rotation (180 degrees).
    const float t = std::max(maxDegreesDelta / angle, 1.0f - 180.0f / angle);
    return SlerpUnclamped(from, to, t);
}

Quaternion Quat::Normalize(const Quaternion& q) {
    const float len = std::sqrt(glm::dot(q, q));
    if (len < Mathf::Epsilon || !std::isfinite(len)) {
        return identity();
    }
    return Quaternion(q.w / len, q.x / len, q.y / len, q.z / len);
}

Vector3 Quat::Rotate(const Quaternion& q, const Vector3& v) {
    return q * v;
}

bool Quat::IsFinite(const Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace oto
