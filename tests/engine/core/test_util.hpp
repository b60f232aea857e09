#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/math.hpp"

// "(x, y, z)", for case descriptions and failure messages.
inline std::string vecText(const eng::Vec3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

inline ::testing::AssertionResult near3(const eng::Vec3& a, const eng::Vec3& b, float tol = 1e-3f) {
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << vecText(a) << " vs " << vecText(b);
}

// Same rotation (q and -q are the same rotation).
inline ::testing::AssertionResult sameRotation(const eng::Quat& a, const eng::Quat& b,
                                               float tolDegrees = 0.05f) {
    float d = eng::math::angle(a, b);
    if (d <= tolDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << d << " degrees";
}
