#pragma once
// World-space shapes the physics step works with. Spheres and capsules are both
// "round": every point within `radius` of the segment p0-p1 (a sphere has p0 == p1).
// Boxes are oriented: a centre, three unit axes and the half extents along them.
#include <algorithm>
#include <cmath>

#include "engine/core/math.hpp"

namespace eng::physics {

struct Aabb {
    Vec3 min{0}, max{0};
    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    // Whether the ray's first `length` units can touch the box (slab test).
    bool mayHit(const Ray& ray, float length) const {
        float near = 0, far = length;
        for (int axis = 0; axis < 3; ++axis) {
            float o = ray.origin[axis], d = ray.direction[axis];
            if (std::abs(d) < 1e-12f) {
                if (o < min[axis] || o > max[axis]) return false;
                continue;
            }
            float t0 = (min[axis] - o) / d, t1 = (max[axis] - o) / d;
            if (t0 > t1) std::swap(t0, t1);
            near = std::max(near, t0);
            far = std::min(far, t1);
            if (near > far) return false;
        }
        return true;
    }
};

struct Shape {
    enum class Kind { Round, Box };
    Kind kind = Kind::Round;
    // Round shapes.
    Vec3 p0{0}, p1{0};
    float radius = 0;
    // Boxes.
    Vec3 center{0};
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 half{0};

    static Shape round(const Vec3& p0, const Vec3& p1, float radius);
    static Shape box(const Vec3& center, const Vec3 (&axes)[3], const Vec3& half);

    bool isBox() const { return kind == Kind::Box; }
    Aabb bounds() const;
    Vec3 centroid() const;
    float volume() const;
    // Distance from the centroid to the farthest point of the shape.
    float reach() const;
    bool contains(const Vec3& p, float margin = 0) const;

    // Box coordinates: along the box's axes, relative to its centre.
    Vec3 toLocal(const Vec3& p) const;
    Vec3 toWorld(const Vec3& local) const;
    // Half the box's extent along a world direction.
    float projectedHalf(const Vec3& direction) const;
};

// Parameter in [0, 1] of the point of segment a-b closest to p.
float closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b);
// Parameters of the closest points of segments p0-p1 (s) and q0-q1 (t).
void closestBetweenSegments(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1,
                            float& s, float& t);
float distanceSquaredToBox(const Shape& box, const Vec3& p);
// Parameter of the point of segment a-b closest to the box; the squared distance there
// goes to `distanceSquared` (0 when the segment passes through the box).
float closestOnSegmentToBox(const Shape& box, const Vec3& a, const Vec3& b, float& distanceSquared);

}  // namespace eng::physics
