#pragma once
// The game's sprites, drawn procedurally: each is a painter that says, for a point of
// its cell, what colour covers it. Icons are white (with grey shading at most) so that
// the image colour tints them.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace render {

struct SpriteShape {
    std::string name;
    int size = 128;  // cell width and height in pixels
    int border = 0;  // corner size in pixels kept unstretched (nine-slice), 0: stretched
    // p in [-1, 1]^2, y up; alpha 0 for uncovered points.
    std::function<eng::Color(eng::Vec2 p)> paint;
    // A white border this many pixels wide around the shape, so a picture reads on dark
    // and light fills alike (a sticker); 0: none.
    int stickerPx = 0;
};

// Every sprite the atlas holds, "" (plain white) first.
const std::vector<SpriteShape>& spriteShapes();

}  // namespace render
