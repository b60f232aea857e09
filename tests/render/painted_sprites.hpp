#pragma once
// The game's sprites, painted once for the whole test program: painting takes a while and
// the pixels never change. Each test makes its own atlas of them, so what an atlas
// remembers (the unknown names it has already reported) stays within that test.
#include "render/sprite_atlas.hpp"

const render::SpriteSheet& paintedSprites();
