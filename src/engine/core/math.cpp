/*
 * Interpolation, angle and rotation helpers on top of glm, with angles in degrees except for the
 * radians kept in a SlerpArc. Directions too short to normalise become zero vectors, which the
 * rotation builders answer with identity. eulerAngles undoes the order euler composes, and slerp
 * on two quaternions prepares an arc and uses it once, so both forms of slerp agree.
 */
#include "engine/core/math.hpp"

#include <algorithm>
#include <cmath>

namespace eng::math {

namespace {
constexpr float kDeg = 180.0f / 3.14159265358979f;
constexpr float kRad = 3.14159265358979f / 180.0f;
}  // namespace

float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * clamp01(t);
}
Color lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Also works downwards: from 10 to 0, the value 4 gives 0.6. Equal ends give 0 instead of a
// division by zero.
float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

float wrapAngle360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;  // fmod of a tiny negative can round up to 360
    return r;
}

// The result lies in (-180, 180]: 270 becomes -90, while 180 stays.
float wrapAngle180(float degrees) {
    float r = wrapAngle360(degrees);
    return r > 180.0f ? r - 360.0f : r;
}

// The shorter signed turn from a to b: 350 to 10 wraps -340 to 20.
float deltaAngle(float a, float b) {
    float d = wrapAngle360(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

// Ties go to even under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int roundToEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

Quat identity() {
    return Quat(1, 0, 0, 0);
}

Quat angleAxis(float degrees, const Vec3& axis) {
    Vec3 n = normalizedOrZero(axis);
    if (n == Vec3(0)) return identity();
    return glm::angleAxis(degrees * kRad, n);
}

// The rightmost factor acts first: z, then x, then y. eulerAngles depends on this order.
Quat euler(float x, float y, float z) {
    return angleAxis(y, kUp) * angleAxis(x, kRight) * angleAxis(z, kForward);
}
Quat euler(const Vec3& d) {
    return euler(d.x, d.y, d.z);
}

Vec3 eulerAngles(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    // Columns of the rotation matrix are the rotated basis vectors.
    Vec3 cx = q * kRight, cy = q * kUp, cz = q * kForward;
    // m(row, col)
    auto m = [&](int row, int col) {
        const Vec3& c = col == 0 ? cx : (col == 1 ? cy : cz);
        return c[row];
    };
    // Rounding can push the entry just past 1, where asin would return NaN.
    float sinX = std::clamp(-m(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m(0, 2), m(2, 2));
        z = std::atan2(m(1, 0), m(1, 1));
    } else {
        // Looking straight up or down: yaw and roll share an axis; put it all in yaw.
        y = std::atan2(-m(2, 0), m(0, 0));
        z = 0.0f;
    }
    return {wrapAngle360(x * kDeg), wrapAngle360(y * kDeg), wrapAngle360(z * kDeg)};
}

Vec3 normalizedOrZero(const Vec3& v) {
    float len = glm::length(v);
    return len > kEpsilon ? v / len : Vec3(0);
}

Quat fromToRotation(const Vec3& fromIn, const Vec3& toIn) {
    Vec3 from = normalizedOrZero(fromIn), to = normalizedOrZero(toIn);
    if (from == Vec3(0) || to == Vec3(0)) return identity();
    float d = glm::dot(from, to);
    if (d > 1.0f - 1e-6f) return identity();
    if (d < -1.0f + 1e-6f) {
        // Opposite: turn half a circle about any axis perpendicular to `from`.
        Vec3 axis = glm::cross(kUp, from);
        // A vertical `from` has no usable cross product with up, but is perpendicular to right.
        if (glm::length(axis) < 1e-4f) axis = glm::cross(kRight, from);
        return angleAxis(180.0f, axis);
    }
    Vec3 axis = glm::cross(from, to);
    // s is twice the cosine of half the angle. For a right angle d = 0, s is about 1.414 and w
    // about 0.707.
    float s = std::sqrt((1 + d) * 2);
    return glm::normalize(Quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    return lookRotation(forwardIn, glm::length(forwardIn), upIn);
}

// forwardLength must be the length of forwardIn, or the basis built below is not orthonormal.
Quat lookRotation(const Vec3& forwardIn, float forwardLength, const Vec3& upIn) {
    // normalizedOrZero with the length given.
    Vec3 f = forwardLength > kEpsilon ? forwardIn / forwardLength : Vec3(0);
    if (f == Vec3(0)) return identity();
    Vec3 right = glm::cross(upIn, f);
    const float rightLength = glm::length(right);
    // Forward runs along up, so no right vector exists; take the direct turn and ignore up.
    if (rightLength < 1e-5f) return fromToRotation(kForward, f);
    // What glm::normalize works out (v * (1 / sqrt(dot(v, v)))), from the root just taken.
    right *= 1.0f / rightLength;
    Vec3 up = glm::cross(f, right);
    glm::mat3 m(right, up, f);  // columns
    return glm::normalize(glm::quat_cast(m));
}

Quat nlerp(const Quat& a, const Quat& bIn, float t) {
    t = clamp01(t);
    // b and -b are the same rotation; the sign with a non-negative dot product gives the shorter
    // way.
    Quat b = glm::dot(a, bIn) < 0 ? -bIn : bIn;
    Quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
           a.z + (b.z - a.z) * t);
    float len = glm::length(r);
    return len > kEpsilon ? r / len : identity();
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    return slerp(slerpArc(a, b), t);
}

SlerpArc slerpArc(const Quat& a, const Quat& bIn) {
    Quat b = glm::dot(a, bIn) < 0 ? -bIn : bIn;
    float d = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    // Near-equal rotations have a sine close to 0, which slerp would divide by; it uses nlerp for
    // them.
    if (d > 0.9995f) return {a, b, true, 0, 0};
    float theta = std::acos(d);
    return {a, b, false, theta, std::sin(theta)};
}

Quat slerp(const SlerpArc& arc, float t) {
    t = clamp01(t);
    if (arc.nearlyParallel) return nlerp(arc.from, arc.to, t);
    const Quat &a = arc.from, &b = arc.to;
    float theta = arc.theta, s = arc.sinTheta;
    // The weights are 1 and 0 at t = 0, equal at 0.5, and 0 and 1 at t = 1.
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return glm::normalize(
        Quat(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb));
}

float angle(const Vec3& a, const Vec3& b) {
    Vec3 na = normalizedOrZero(a), nb = normalizedOrZero(b);
    if (na == Vec3(0) || nb == Vec3(0)) return 0.0f;
    return std::acos(std::clamp(glm::dot(na, nb), -1.0f, 1.0f)) * kDeg;
}

float angle(const Quat& a, const Quat& b) {
    // The absolute value makes q and -q count as equal, and the cap keeps acos in its domain.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The dot product is the cosine of half the angle: 0.707 means 45 degrees, so a turn of 90.
    return 2.0f * std::acos(d) * kDeg;
}

}  // namespace eng::math
