#pragma once
// The shop's pictures of the skins, painted like the other sprites: a body skin as a small
// bone figure in its colours (a metal one with a sheen instead of a toon shadow), a head
// skin as a head ball wearing its hat. The game says what each skin looks like; the
// renderer knows nothing of the shop.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "render/sprite_shapes.hpp"

namespace render {

struct SkinPicture {
    enum class Kind { Body, Head };
    std::string name;  // the sprite's name
    Kind kind = Kind::Body;
    eng::Color base{1, 1, 1, 1};             // the figure's colour
    eng::Color shadow{0.6f, 0.6f, 0.6f, 1};  // its shaded side (toon only)
    bool metallic = false;  // a highlight band and a darker rim instead of the shadow
    std::string hat;        // a head skin's hat: "Cap", "Crown", ...; empty: bare head
    // The hat's two colours as its template wears them; none: the hat's usual ones.
    std::optional<eng::Color> hatColor, hatAccent;
};

// The side of a skin picture's cell, in pixels: crisp on a shop button.
inline constexpr int kSkinPicturePx = 192;

// The hats a head picture can wear, by the names of their templates.
const std::vector<std::string_view>& paintableHats();

// One sprite per picture. A hat nobody can paint gives a bare head, logged once per name.
std::vector<SpriteShape> skinPictureShapes(const std::vector<SkinPicture>& pictures);

}  // namespace render
