/*
 * Finds where a ray enters a round shape or an oriented box, as a distance and an outward normal.
 * intersectRay turns away origins inside the shape, then hands the ray to the round or the box
 * test. A capsule is tested as two end spheres and an open cylinder side, and the nearest entry
 * wins. The sphere test leaves the direction's squared length out of its quadratic, so ray
 * directions must have unit length.
 */
#include "engine/physics/ray_shape.hpp"

#include <cmath>

namespace eng::physics {

namespace {

// Entry distance of the ray into a sphere whose surface it starts outside of.
bool raySphere(const Ray& ray, const Vec3& c, float r, float& t) {
    Vec3 m = ray.origin - c;
    float b = glm::dot(m, ray.direction);
    float k = glm::dot(m, m) - r * r;
    // Outside the sphere and heading away from its centre. With the centre 5 ahead and r = 1, b is
    // -5 and k is 24, so the discriminant is 1 and t = 5 - 1 = 4.
    if (k > 0 && b > 0) return false;
    float discriminant = b * b - k;
    if (discriminant < 0) return false;
    t = -b - std::sqrt(discriminant);
    return t >= 0;
}

// Entry distance into the side of the cylinder around segment p0-p1 (caps excluded).
bool rayCylinder(const Ray& ray, const Vec3& p0, const Vec3& p1, float r, float& t) {
    Vec3 axis = p1 - p0;
    float length = glm::length(axis);
    // The length must not be zero here; rayRound calls this only when p0 and p1 differ.
    axis /= length;
    Vec3 m = ray.origin - p0;
    Vec3 dPerp = ray.direction - axis * glm::dot(ray.direction, axis);
    Vec3 mPerp = m - axis * glm::dot(m, axis);
    float a = glm::dot(dPerp, dPerp);
    if (a < 1e-12f) return false;  // parallel to the axis: only the caps can be hit
    float b = glm::dot(mPerp, dPerp);
    float c = glm::dot(mPerp, mPerp) - r * r;
    float discriminant = b * b - a * c;
    if (discriminant < 0) return false;
    t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0) return false;
    // The root belongs to an endless cylinder, so an entry beyond either end is refused; the end
    // spheres in rayRound cover those places.
    float along = glm::dot(ray.at(t) - p0, axis);
    return along >= 0 && along <= length;
}

bool rayRound(const Shape& s, const Ray& ray, ShapeHit& hit) {
    float best = INFINITY;
    Vec3 closestOnAxis{0};
    float t;
    if (raySphere(ray, s.p0, s.radius, t) && t < best) {
        best = t;
        closestOnAxis = s.p0;
    }
    if (s.p1 != s.p0) {
        if (raySphere(ray, s.p1, s.radius, t) && t < best) {
            best = t;
            closestOnAxis = s.p1;
        }
        if (rayCylinder(ray, s.p0, s.p1, s.radius, t) && t < best) {
            best = t;
            closestOnAxis = s.p0 + (s.p1 - s.p0) * closestOnSegment(ray.at(t), s.p0, s.p1);
        }
    }
    if (best == INFINITY) return false;
    hit.distance = best;
    hit.normal = math::normalizedOrZero(ray.at(best) - closestOnAxis);
    return true;
}

bool rayBox(const Shape& s, const Ray& ray, ShapeHit& hit) {
    Vec3 origin = s.toLocal(ray.origin);
    Vec3 direction(glm::dot(ray.direction, s.axis[0]), glm::dot(ray.direction, s.axis[1]),
                   glm::dot(ray.direction, s.axis[2]));
    float enter = 0, leave = INFINITY;
    int face = -1;
    float faceSign = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(direction[i]) < 1e-9f) {
            if (std::abs(origin[i]) > s.half[i]) return false;
            continue;
        }
        // With half 1, origin -3 and direction 1, u is 2 and v is 4: the ray enters through the
        // negative face at 2.
        float u = (-s.half[i] - origin[i]) / direction[i];
        float v = (s.half[i] - origin[i]) / direction[i];
        float sign = -1;  // entering through the negative face
        if (u > v) {
            std::swap(u, v);
            sign = 1;
        }
        if (u > enter) {
            enter = u;
            face = i;
            faceSign = sign;
        }
        // A box behind the ray gives a negative leave, which is below the 0 that enter starts
        // from, so it is refused here.
        leave = std::min(leave, v);
        if (enter > leave) return false;
    }
    if (face < 0) return false;  // never entered: the origin is inside
    hit.distance = enter;
    hit.normal = s.axis[face] * faceSign;
    return true;
}

}  // namespace

bool intersectRay(const Shape& shape, const Ray& ray, float maxDistance, ShapeHit& hit) {
    if (shape.contains(ray.origin)) return false;
    ShapeHit found;
    bool isHit = shape.isBox() ? rayBox(shape, ray, found) : rayRound(shape, ray, found);
    // The caller's hit is written only on success and keeps its old contents otherwise.
    if (!isHit || found.distance > maxDistance) return false;
    hit = found;
    return true;
}

}  // namespace eng::physics
