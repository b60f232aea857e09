#pragma once
// Exact overlap tests and contact points between pairs of world shapes.
#include "engine/physics/shape.hpp"

namespace eng::physics {

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};  // from b towards a: moving a along it separates the pair
    float depth = 0;
    // Which corner or end made the point; the same feature of the same pair gets the
    // same number from step to step.
    int feature = 0;
};

inline constexpr int kMaxContacts = 8;

bool overlaps(const Shape& a, const Shape& b);
// Fills `out` with the points where a and b touch; returns how many.
int findContacts(const Shape& a, const Shape& b, ContactPoint (&out)[kMaxContacts]);

}  // namespace eng::physics
