#pragma once
// Small 2D distance and inside tests the sprite painters share.
#include <algorithm>

#include "engine/core/math.hpp"

namespace render {

// Distance to a box of half size `half` with corners rounded by `radius` (negative inside).
inline float roundBox(eng::Vec2 p, eng::Vec2 half, float radius) {
    eng::Vec2 q = glm::abs(p) - half + eng::Vec2(radius);
    return glm::length(glm::max(q, eng::Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

inline float cross(eng::Vec2 a, eng::Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Inside a triangle of either winding.
inline bool inTriangle(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c) {
    float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
    bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// The point of segment ab nearest to p.
inline eng::Vec2 segmentNearest(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    eng::Vec2 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return a + ab * t;
}

inline float segmentDistance(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    return glm::length(p - segmentNearest(p, a, b));
}

// Distance to an axis-aligned ellipse of radii `radii` around the origin, roughly (exact
// on the axes): enough for edges and outlines a few pixels wide.
inline float ellipseDistance(eng::Vec2 p, eng::Vec2 radii) {
    float k0 = glm::length(p / radii);
    float k1 = glm::length(p / (radii * radii));
    if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1) / k1;
}

// Signed distance to a triangle of either winding (negative inside).
inline float triangleDistance(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c) {
    float d =
        std::min({segmentDistance(p, a, b), segmentDistance(p, b, c), segmentDistance(p, c, a)});
    return inTriangle(p, a, b, c) ? -d : d;
}

}  // namespace render
