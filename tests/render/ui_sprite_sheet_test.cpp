/*
 * The painted sprite sheet is checked without drawing anything: named sprites must cover a
 * middling share of their cells, and no two cells may overlap. Both checks turn a sprite's uv
 * corners, fractions of the sheet, back into texel positions.
 */
#include <gtest/gtest.h>

#include "painted_sprites.hpp"
#include "render/sprite_atlas.hpp"
#include "support/case_names.hpp"

namespace {

// Returned by reference because callers compare iterators from separate calls, which is valid only
// within one map.
const render::SpriteSheet& sheet() {
    return paintedSprites();
}

// Share of the sprite's cell covered (alpha-weighted).
float coverage(const render::Sprite& s) {
    const render::SpriteSheet& sh = sheet();
    int x0 = int(s.uvMin.x * sh.width), y0 = int(s.uvMin.y * sh.height);
    float sum = 0;
    for (int y = 0; y < s.sizePx; ++y)
        for (int x = 0; x < s.sizePx; ++x)
            sum += sh.texel(x0 + x, y0 + y).a;
    // Dividing by the area of the square cell gives 0 for a blank cell and 1 for a solid one.
    return sum / float(s.sizePx * s.sizePx);
}

}  // namespace

class SpriteShapeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SpriteShapeTest, IsDrawnAsAShapeNotBlankNorSolid) {
    auto it = sheet().sprites.find(GetParam());
    ASSERT_NE(it, sheet().sprites.end()) << GetParam();
    float c = coverage(it->second);
    EXPECT_GT(c, 0.1f);
    EXPECT_LT(c, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(UiIcons, SpriteShapeTest,
                         ::testing::Values("icon-spinner", "icon-no-wifi", "badge-more-games",
                                           "icon-play", "icon-video", "icon-gem", "icon-settings",
                                           "icon-shop", "circle", "circle-outline",
                                           "rounded-rect-outline", "sunburst"),
                         [](const auto& sprite) { return camelName(sprite.param); });

TEST(SpriteSheet, PlainSpriteIsOpaqueWhiteAndSpritesDoNotOverlap) {
    const render::Sprite& plain = sheet().sprites.at("");
    int x = int(plain.uvMin.x * sheet().width), y = int(plain.uvMin.y * sheet().height);
    EXPECT_EQ(sheet().texel(x, y), (eng::Color{1, 1, 1, 1}));
    for (const auto& [nameA, a] : sheet().sprites)
        for (const auto& [nameB, b] : sheet().sprites) {
            // Takes each pair once and skips a sprite paired with itself, which would always
            // overlap.
            if (nameA >= nameB) continue;
            // One axis of separation is enough, and cells that share an edge count as apart.
            bool apart = a.uvMax.x <= b.uvMin.x || b.uvMax.x <= a.uvMin.x ||
                         a.uvMax.y <= b.uvMin.y || b.uvMax.y <= a.uvMin.y;
            EXPECT_TRUE(apart) << "\"" << nameA << "\" and \"" << nameB << "\"";
        }
}
