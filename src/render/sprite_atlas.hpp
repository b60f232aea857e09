#pragma once
// The game's sprites in one texture, drawn procedurally at start. Names: "" (plain
// white), "rounded-rect", "rounded-rect-outline", "circle", "circle-outline",
// "icon-play", "icon-video", "icon-gem", "icon-settings", "icon-shop", "icon-spinner",
// "icon-no-wifi", "badge-more-games", and the gate's "gate-panel", "gate-bar" and
// "gate-arrow", the prize's "sunburst", then the sprites known only once the game is up
// (the shop's skin pictures). Unknown names draw as the plain rectangle and are logged once each.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "render/gl.hpp"
#include "render/sprite_packer.hpp"
#include "render/sprite_shapes.hpp"
#include "render/sprite_table.hpp"

namespace render {

// The sprites rasterised on the CPU: RGBA rows, bottom row first (as GL reads them).
struct SpriteSheet {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::map<std::string, Sprite, std::less<>> sprites;
    // The room left for sprites painted later.
    ShelfPacker room{0, 0, 0};

    // The RGBA of a texel, for checks.
    eng::Color texel(int x, int y) const;
};

// Draws every sprite into a sheet of that size (4x4 samples where a pixel holds an edge).
// The default sheet holds the game's own sprites in its first quarter and the shop's 21
// skin pictures in the next two fifths, leaving a third to grow.
SpriteSheet paintSpriteSheet(int width = 1024, int height = 2048);
// Paints more sprites into the sheet's room; a name it holds already gets the new picture.
// A sprite without room is logged and left out.
void paintMoreSprites(SpriteSheet& sheet, const std::vector<SpriteShape>& shapes);

// Sprites painted on the CPU, not yet placed: painting may run on any thread, ahead of
// putting them into an atlas.
struct PaintedSprites {
    std::vector<SpriteShape> shapes;
    std::vector<std::vector<uint8_t>> pixels;  // each shape's cell, bottom row first
};
PaintedSprites paintSprites(std::vector<SpriteShape> shapes);

class SpriteAtlas {
  public:
    SpriteAtlas();  // needs a current GL context
    // An atlas of sprites painted before, for many atlases of the same pixels.
    explicit SpriteAtlas(const SpriteSheet& sheet);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    GLuint texture() const { return texture_; }
    const SpriteTable& table() const { return table_; }
    bool has(std::string_view name) const { return table_.has(name); }
    // The sprite of that name; the plain white one (logged once) for an unknown name.
    const Sprite& find(std::string_view name) const;

    // Paints sprites known only once the game is up (the skin pictures) into the atlas's
    // room, in place of those of the call before: a game booted anew may have others.
    void setLateSprites(const std::vector<SpriteShape>& shapes);
    // The same with the pixels painted beforehand.
    void setLateSprites(const PaintedSprites& painted);

  private:
    SpriteTable table_;
    GLuint texture_ = 0;
    int width_ = 0, height_ = 0;
    // The sprites painted at start and the room after them.
    std::map<std::string, Sprite, std::less<>> earlySprites_;
    ShelfPacker room_{0, 0, 0};
};

}  // namespace render
