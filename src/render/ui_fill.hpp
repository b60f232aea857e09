#pragma once
// The part of an image a radial fill leaves visible, as triangles in the image's unit
// square (0..1 on both axes, y up).
#include <array>
#include <vector>

#include "engine/core/math.hpp"

namespace render {

using UnitTriangle = std::array<eng::Vec2, 3>;

// Sweeps clockwise from straight up about the centre; an amount of 0 (or NaN) shows
// nothing, 1 or more the whole square.
std::vector<UnitTriangle> radialFillTriangles(float amount);

}  // namespace render
