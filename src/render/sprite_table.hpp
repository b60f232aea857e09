#pragma once
// Where each sprite lies in the atlas, by name, without the GL texture: frame planning
// looks sprites up here and never touches GL.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace render {

struct Sprite {
    eng::Vec2 uvMin{0}, uvMax{0};  // texture coordinates, v up
    int sizePx = 0;                // the cell's side in pixels
    int borderPx = 0;              // nine-slice corners in pixels; 0: stretched whole
    // The border as a fraction of the texture, for slicing texture coordinates.
    eng::Vec2 borderUv{0};
};

// The atlas's sprites by name, as both the UI and the scene look them up.
class SpriteTable {
  public:
    SpriteTable() = default;
    explicit SpriteTable(std::map<std::string, Sprite, std::less<>> sprites);

    bool has(std::string_view name) const;
    // The sprite of that name; the plain white one (logged once) for an unknown name;
    // null only when the table has no plain sprite either.
    const Sprite* find(std::string_view name) const;

  private:
    std::map<std::string, Sprite, std::less<>> sprites_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace render
