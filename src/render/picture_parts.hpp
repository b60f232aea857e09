#pragma once
// Pieces the skin pictures are built from: parts painted front to back, each a shape
// (a signed distance, negative inside) with a fill and a darker rim, in a cartoon look.
#include <optional>

#include "engine/core/math.hpp"

namespace render::picture {

// The rim width, in cell units of [-1, 1] (about 2.5 pixels of a 128-pixel picture).
inline constexpr float kRim = 0.04f;
// Light comes from the upper left, as on the figure in the game.
inline const eng::Vec2 kLight = glm::normalize(eng::Vec2(-0.55f, 0.85f));
// The same light in 3D (towards the viewer is +z), and the direction a shiny surface
// mirrors it to the viewer from.
inline const eng::Vec3 kLight3 = glm::normalize(eng::Vec3(-0.6f, 0.75f, 0.3f));
inline const eng::Vec3 kGlint = glm::normalize(kLight3 + eng::Vec3(0, 0, 1));

inline eng::Color scaled(eng::Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

inline eng::Color mixed(eng::Color a, eng::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The rim of a part: its colour darkened, so every colour keeps a readable outline.
inline eng::Color rimOf(eng::Color fill) {
    return mixed(scaled(fill, 0.45f), {0.12f, 0.1f, 0.12f, 1}, 0.35f);
}

// A part covering the point (distance <= 0) gives its fill, or its rim near the edge.
// `distance` is in cell units, so rims keep one width whatever the part's scale.
inline std::optional<eng::Color> part(float distance, eng::Color fill, eng::Color rim) {
    if (distance > 0) return std::nullopt;
    return distance > -kRim ? rim : fill;
}

inline std::optional<eng::Color> part(float distance, eng::Color fill) {
    return part(distance, fill, rimOf(fill));
}

// A toon colour: the shaded side is darker.
inline eng::Color toon(eng::Color base, bool shaded) {
    return shaded ? scaled(base, 0.72f) : base;
}

}  // namespace render::picture
