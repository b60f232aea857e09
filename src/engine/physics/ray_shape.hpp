#pragma once
// Where a ray first meets a world shape. A ray that starts inside a shape does not hit it.
#include "engine/physics/shape.hpp"

namespace eng::physics {

struct ShapeHit {
    float distance = 0;
    Vec3 normal{0, 1, 0};
};

bool intersectRay(const Shape& shape, const Ray& ray, float maxDistance, ShapeHit& hit);

}  // namespace eng::physics
