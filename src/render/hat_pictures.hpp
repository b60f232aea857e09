#pragma once
// The hats of the head-skin pictures, each painted over a head ball of radius 1 centred
// on the origin (y up), with the hat's own colours.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace render::picture {

// The colour of the hat at q, or none where the head (or nothing) shows. `toCell` turns
// head units into cell units, so rims keep the width of the other pictures'.
using HatPainter = std::optional<eng::Color> (*)(eng::Vec2 q, float toCell);

// The painter of a hat by its template's name; null for a hat nobody can paint.
HatPainter findHat(std::string_view name);
const std::vector<std::string_view>& hatNames();

}  // namespace render::picture
