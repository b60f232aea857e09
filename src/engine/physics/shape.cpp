/*
 * Measures round shapes and oriented boxes in world space and finds nearest points between points,
 * segments and boxes. Box queries first express points along the box's own axes, where the box is
 * simply the range from -half to +half on each; this relies on the axes being perpendicular and of
 * unit length. Segment queries answer with parameters from 0 to 1, which the caller turns back
 * into points.
 */
#include "engine/physics/shape.hpp"

#include <algorithm>
#include <cmath>

namespace eng::physics {

namespace {
constexpr float kPi = 3.14159265358979f;

// The part of [0, 1] for which a + (b - a) t lies inside the box (box coordinates).
bool clipSegmentToBox(const Vec3& a, const Vec3& b, const Vec3& half, float& t0, float& t1) {
    t0 = 0;
    t1 = 1;
    Vec3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        // Almost parallel to this pair of faces: dividing would blow up, and the segment is either
        // between them for its whole length or misses the box.
        if (std::abs(d[i]) < 1e-9f) {
            if (std::abs(a[i]) > half[i]) return false;
            continue;
        }
        // From -3 to 1 with half 1, u is 0.5 and v is 1, so the second half of the segment lies
        // between the faces.
        float u = (-half[i] - a[i]) / d[i], v = (half[i] - a[i]) / d[i];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

float localDistanceSquared(const Vec3& local, const Vec3& half) {
    // Axes on which the point is within the box add nothing. For half (1, 1, 1) and local (3, -2,
    // 0) this is (2, 1, 0), squared distance 5.
    Vec3 outside = glm::max(glm::abs(local) - half, Vec3(0));
    return glm::dot(outside, outside);
}
}  // namespace

Shape Shape::round(const Vec3& p0, const Vec3& p1, float radius) {
    Shape s;
    s.kind = Kind::Round;
    s.p0 = p0;
    s.p1 = p1;
    s.radius = radius;
    s.center = (p0 + p1) * 0.5f;
    return s;
}

Shape Shape::box(const Vec3& center, const Vec3 (&axes)[3], const Vec3& half) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    for (int i = 0; i < 3; ++i)
        s.axis[i] = axes[i];
    s.half = half;
    return s;
}

Aabb Shape::bounds() const {
    if (kind == Kind::Round) {
        Vec3 r(radius);
        return {glm::min(p0, p1) - r, glm::max(p0, p1) + r};
    }
    // Each axis adds its largest share to every world direction, whichever way it points. A
    // unit-half box turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
    Vec3 extent =
        glm::abs(axis[0]) * half.x + glm::abs(axis[1]) * half.y + glm::abs(axis[2]) * half.z;
    return {center - extent, center + extent};
}

Vec3 Shape::centroid() const {
    return kind == Kind::Round ? (p0 + p1) * 0.5f : center;
}

float Shape::volume() const {
    if (kind == Kind::Box) return 8 * half.x * half.y * half.z;
    float length = glm::length(p1 - p0);
    // A full ball from the two caps plus the cylinder between them; with p0 == p1 only the ball is
    // left.
    return kPi * radius * radius * (4.0f / 3.0f * radius + length);
}

float Shape::reach() const {
    if (kind == Kind::Box) return glm::length(half);
    return glm::length(p1 - p0) * 0.5f + radius;
}

// The surface itself counts as inside, so a ray that starts exactly on it is turned away by
// intersectRay.
bool Shape::contains(const Vec3& p, float margin) const {
    if (kind == Kind::Round) {
        Vec3 closest = p0 + (p1 - p0) * closestOnSegment(p, p0, p1);
        float r = radius + margin;
        Vec3 d = p - closest;
        return glm::dot(d, d) <= r * r;
    }
    Vec3 local = toLocal(p);
    return std::abs(local.x) <= half.x + margin && std::abs(local.y) <= half.y + margin &&
           std::abs(local.z) <= half.z + margin;
}

Vec3 Shape::toLocal(const Vec3& p) const {
    Vec3 d = p - center;
    return {glm::dot(d, axis[0]), glm::dot(d, axis[1]), glm::dot(d, axis[2])};
}

Vec3 Shape::toWorld(const Vec3& local) const {
    return center + axis[0] * local.x + axis[1] * local.y + axis[2] * local.z;
}

// The sum is how far the farthest corner lies from the centre along the direction, which must have
// unit length for the result to be a distance.
float Shape::projectedHalf(const Vec3& direction) const {
    return std::abs(glm::dot(axis[0], direction)) * half.x +
           std::abs(glm::dot(axis[1], direction)) * half.y +
           std::abs(glm::dot(axis[2], direction)) * half.z;
}

float closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float lengthSquared = glm::dot(ab, ab);
    // A sphere's segment has no length; returning 0 picks its single point and avoids dividing by
    // zero.
    if (lengthSquared < 1e-12f) return 0;
    return std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
}

// Finds s on the endless lines first, derives the best t for it, and works s out again if t had to
// be clamped. Segments shrunk to a point are handled beforehand because a and e are divisors.
void closestBetweenSegments(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1,
                            float& s, float& t) {
    constexpr float kTiny = 1e-12f;
    Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    if (a <= kTiny && e <= kTiny) {
        s = t = 0;
        return;
    }
    if (a <= kTiny) {
        s = 0;
        t = std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    float c = glm::dot(d1, r);
    if (e <= kTiny) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    float b = glm::dot(d1, d2);
    float denominator = a * e - b * b;
    // The denominator vanishes for parallel segments, where many pairs are equally close, so s
    // starts at 0 and t follows from it.
    s = denominator > kTiny ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
    t = (b * s + f) / e;
    // Moving t to an end of q changes which point of p is nearest. For p from (0, 0, 0) to (4, 0,
    // 0) and q from (3, 1, 0) to (3, 3, 0), t comes out as -0.5 and becomes 0, and s is 12 / 16 =
    // 0.75.
    if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
}

float distanceSquaredToBox(const Shape& box, const Vec3& p) {
    return localDistanceSquared(box.toLocal(p), box.half);
}

float closestOnSegmentToBox(const Shape& box, const Vec3& a, const Vec3& b,
                            float& distanceSquared) {
    Vec3 la = box.toLocal(a), lb = box.toLocal(b);
    float t0, t1;
    if (clipSegmentToBox(la, lb, box.half, t0, t1)) {
        distanceSquared = 0;
        // Every point of the clipped part is at distance 0, so its middle is taken as the
        // representative.
        return (t0 + t1) * 0.5f;
    }
    // The distance to a convex set is convex along a line, so a golden-section search
    // finds the closest point.
    constexpr float kGolden = 0.618034f;
    auto at = [&](float t) { return localDistanceSquared(la + (lb - la) * t, box.half); };
    float lo = 0, hi = 1;
    float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    // Each round keeps 0.618 of the interval and reuses one of the two samples, so it needs just
    // one new distance. After 28 rounds about 1.4 millionths of the segment is left.
    for (int i = 0; i < 28; ++i) {
        // On a convex curve the minimum cannot lie beyond the higher of the two samples, so that
        // end is cut off.
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = at(x2);
        }
    }
    float t = (lo + hi) * 0.5f;
    // The ends are candidates too: the search interval never quite reaches them.
    float best = at(t);
    for (float end : {0.0f, 1.0f}) {
        float d = at(end);
        if (d < best) {
            best = d;
            t = end;
        }
    }
    distanceSquared = best;
    return t;
}

}  // namespace eng::physics
