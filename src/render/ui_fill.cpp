#include "render/ui_fill.hpp"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// Where the ray from the centre at `degrees` clockwise from up meets the square's edge.
eng::Vec2 edgePoint(float degrees) {
    float a = glm::radians(degrees);
    eng::Vec2 d{std::sin(a), std::cos(a)};
    return eng::Vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

}  // namespace

std::vector<UnitTriangle> radialFillTriangles(float amount) {
    if (!(amount > 0)) return {};
    const float sweep = std::min(amount, 1.0f) * 360;
    // Break the sweep at the corners so each triangle lies along one edge.
    std::vector<float> angles{0};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
        if (corner < sweep) angles.push_back(corner);
    angles.push_back(sweep);
    std::vector<UnitTriangle> out;
    for (size_t i = 0; i + 1 < angles.size(); ++i)
        out.push_back({eng::Vec2(0.5f), edgePoint(angles[i]), edgePoint(angles[i + 1])});
    return out;
}

}  // namespace render
