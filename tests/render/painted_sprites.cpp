/*
 * A function-local static paints the sheet on the first call and keeps it.
 */
#include "painted_sprites.hpp"

const render::SpriteSheet& paintedSprites() {
    static const render::SpriteSheet painted = render::paintSpriteSheet();
    return painted;
}
