/*
 * Gives tests tolerant comparisons of vectors and rotations whose failure messages carry the
 * values that differed.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/math.hpp"

inline ::testing::AssertionResult near3(const eng::Vec3& a, const eng::Vec3& b, float tol = 1e-3f) {
    // The tolerance bounds the distance between the points, not each component, and a NaN
    // component fails because the comparison is then false.
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Same rotation (q and -q are the same rotation).
inline ::testing::AssertionResult sameRotation(const eng::Quat& a, const eng::Quat& b,
                                               float tolDegrees = 0.05f) {
    float d = eng::math::angle(a, b);
    if (d <= tolDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << d << " degrees";
}
