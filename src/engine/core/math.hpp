#pragma once
// Vectors, rotations and colours. The world is left-handed: x right, y up, z forward.
// Angles are in degrees. Euler angles (x, y, z) rotate about z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

namespace math {

inline constexpr float kEpsilon = 1e-6f;
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kForward{0, 0, 1};

float clamp01(float t);
// Lerp with t clamped to [0, 1]; the unclamped form is spelled out.
float lerp(float a, float b, float t);
float lerpUnclamped(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Color lerp(const Color& a, const Color& b, float t);
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float v);
// Angle in (-180, 180] equivalent to the given one.
float wrapAngle180(float degrees);
// Angle in [0, 360) equivalent to the given one.
float wrapAngle360(float degrees);
// Shortest signed difference b - a in [-180, 180].
float deltaAngle(float a, float b);
// Rounds to the nearest integer, halves to the even neighbour.
int roundToEven(float v);

Quat identity();
Quat euler(const Vec3& degrees);
Quat euler(float x, float y, float z);
// Euler angles of q, each in [0, 360); x is decomposed in [-90, 90] before wrapping.
Vec3 eulerAngles(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
// Zero forward gives identity; forward along up gives the shortest turn from +z.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
// The same for a caller that has glm::length(forward) already (a bone measures its length
// anyway): the same result to the bit, one square root fewer.
Quat lookRotation(const Vec3& forward, float forwardLength, const Vec3& up = kUp);
// Shortest rotation taking direction `from` onto direction `to`.
Quat fromToRotation(const Vec3& from, const Vec3& to);
// Normalised linear blend on the short arc; t clamped.
Quat nlerp(const Quat& a, const Quat& b, float t);
// Spherical blend on the short arc; t clamped.
Quat slerp(const Quat& a, const Quat& b, float t);
// The part of a slerp that depends only on its ends, set up once for many blends between
// the same two rotations (an animation's key pair): slerp(slerpArc(a, b), t) is
// slerp(a, b, t) to the bit.
struct SlerpArc {
    Quat from{1, 0, 0, 0};
    Quat to{1, 0, 0, 0};         // on the short arc from `from`
    bool nearlyParallel = true;  // so close that a normalised linear blend is used
    float theta = 0;             // the arc's angle in radians
    float sinTheta = 0;
};
SlerpArc slerpArc(const Quat& a, const Quat& b);
Quat slerp(const SlerpArc& arc, float t);
// Angle in degrees between two directions (0 when either is zero).
float angle(const Vec3& a, const Vec3& b);
float angle(const Quat& a, const Quat& b);
Vec3 normalizedOrZero(const Vec3& v);

}  // namespace math
}  // namespace eng
