#pragma once
// The progress bar's picture of a level set's environment: a round window on its sky, from
// the sky's colours, with the scenery it is known by (clouds, a skyline, mesas, planets ...).
// The game says what each environment looks like; the renderer knows nothing of levels.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "render/sprite_shapes.hpp"

namespace render {

struct EnvironmentPicture {
    enum class Motif { Clouds, City, Mesas, Planets, Nebula, Ocean, Lagoon, Forest };
    std::string name;                                                   // the sprite's name
    eng::Color top{0.4f, 0.65f, 0.95f, 1}, bottom{0.85f, 0.92f, 1, 1};  // the sky
    Motif motif = Motif::Clouds;
};

inline constexpr int kEnvironmentPicturePx = 128;

// One sprite per picture.
std::vector<SpriteShape> environmentPictureShapes(const std::vector<EnvironmentPicture>& pictures);

}  // namespace render
