#pragma once
// The hats of the head-skin pictures, each painted over a head ball of radius 1 centred
// on the origin (y up), in the hat's two colours as its 3D model wears them.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace render::picture {

struct HatColors {
    eng::Color main, accent;
};

// The colour of the hat at q, or none where the head (or nothing) shows. `toCell` turns
// head units into cell units, so rims keep the width of the other pictures'.
using HatPainter = std::optional<eng::Color> (*)(eng::Vec2 q, float toCell,
                                                 const HatColors& colors);

struct Hat {
    std::string_view name;  // its template's name
    HatPainter paint;
    HatColors colors;  // the hat's usual colours
};

// The hat of a template's name; null for a hat nobody can paint.
const Hat* findHat(std::string_view name);
const std::vector<std::string_view>& hatNames();

}  // namespace render::picture
