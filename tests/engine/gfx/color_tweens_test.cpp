#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/gfx/color_tweens.hpp"
#include "engine/gfx/mesh_renderer.hpp"

using namespace eng;

class ColorTweensTest : public ::testing::Test {
  protected:
    World world;
    Tweens& tweens = Tweens::install(world);
    void frame() { world.frame(0.25); }
};

TEST_F(ColorTweensTest, FlashTweensOnlyTheRenderersOwnCopy) {
    auto skin = std::make_shared<Material>("skin", ShaderKind::Toon);
    skin->setColor(prop::kBaseColor, {0, 0, 0, 1});
    MeshRenderer& a = world.createNode("a").add<MeshRenderer>(Mesh::primitive(MeshKind::Box), skin);
    MeshRenderer& b = world.createNode("b").add<MeshRenderer>(Mesh::primitive(MeshKind::Box), skin);
    // Calling material() gives this renderer its own copy, which becomes the target. Linear easing
    // makes the value after two frames exactly half way: 0.5 s of 1 s gives 0.5.
    colorTween(tweens, *a.material(), prop::kBaseColor, {1, 1, 1, 1}, 1).ease(Ease::Linear);
    frame();
    frame();
    EXPECT_NEAR(a.sharedMaterial()->color(prop::kBaseColor).r, 0.5f, 1e-4f);
    EXPECT_EQ(b.sharedMaterial()->color(prop::kBaseColor), (Color{0, 0, 0, 1}));

    // Kill by material stops it; a material that is gone drops its tween quietly.
    EXPECT_EQ(tweens.killTarget(*a.material()), 1);
    alphaTween(tweens, *a.material(), prop::kBaseColor, 0, 1);
    a.setMaterial(skin);  // the renderer's copy is freed
    frame();
    EXPECT_EQ(tweens.activeCount(), 0u);
    // A tween that had moved on to the newly assigned material would have lowered this alpha below
    // 1.
    EXPECT_EQ(skin->color(prop::kBaseColor), (Color{0, 0, 0, 1}));
}

TEST_F(ColorTweensTest, SpriteAndLabelTints) {
    SpriteRenderer& s = world.createNode("s").add<SpriteRenderer>("arrow", Color{1, 0, 0, 1});
    TextLabel& l = world.createNode("l").add<TextLabel>("+5");
    colorTween(tweens, s, {0, 0, 1, 1}, 0.5f).ease(Ease::Linear);
    alphaTween(tweens, l, 0, 0.5f).ease(Ease::Linear);
    frame();
    frame();
    // The tweens last two frames; the third shows that they hold their end values without
    // overshooting.
    frame();
    EXPECT_EQ(s.color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(l.color, (Color{1, 1, 1, 0}));
}

// A colour the material has is painted in place; one it lacks is read as the fallback
// (white) and added at the first update, as writing it would.
TEST_F(ColorTweensTest, AMaterialColourIsPaintedInPlaceOrAddedAtTheFirstUpdate) {
    Material m("look", ShaderKind::Toon);
    m.setColor(prop::kBaseColor, {0, 0, 0, 1});
    alphaTween(tweens, m, prop::kBaseColor, 0, 1).ease(Ease::Linear);
    colorTween(tweens, m, prop::kShadowColor, {0, 0, 0, 0}, 1).ease(Ease::Linear);
    EXPECT_FALSE(m.hasColor(prop::kShadowColor));
    frame();
    EXPECT_EQ(m.color(prop::kBaseColor), (Color{0, 0, 0, 0.75f}));
    EXPECT_EQ(m.color(prop::kShadowColor), (Color{0.75f, 0.75f, 0.75f, 0.75f}));

    // The alpha tween leaves the colour itself to whoever else sets it.
    m.setColor(prop::kBaseColor, {1, 0, 0, 1});
    frame();
    EXPECT_EQ(m.color(prop::kBaseColor), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(m.colors().size(), 2u);
}

// Taking another look into a material keeps the places of the colours both looks have, so
// a tween fading one goes on painting it; once a colour has to move (the new look lacks
// one), the tween reaches its colour by name instead and adds it back as writing would.
TEST_F(ColorTweensTest, AFadeGoesOnPaintingWhenTheMaterialTakesAnotherLook) {
    Material m("worn", ShaderKind::Toon);
    m.setColor(prop::kBaseColor, {0, 0, 0, 1});
    m.setColor(prop::kShadowColor, {0, 0, 0, 1});
    const Color* base = m.colorSlot(prop::kBaseColor);
    colorTween(tweens, m, prop::kBaseColor, {1, 1, 1, 1}, 1).ease(Ease::Linear);
    frame();

    Material sameNames("look", ShaderKind::Toon);
    sameNames.setColor(prop::kBaseColor, {1, 0, 0, 1});
    sameNames.setColor(prop::kShadowColor, {0, 1, 0, 1});
    m = sameNames;
    EXPECT_EQ(m.colorSlot(prop::kBaseColor), base);
    EXPECT_EQ(m.name(), "look");
    frame();
    EXPECT_EQ(m.color(prop::kBaseColor), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(m.color(prop::kShadowColor), (Color{0, 1, 0, 1}));

    Material otherNames("plain", ShaderKind::Unlit);
    otherNames.setColor(prop::kColor, {0, 0, 1, 1});
    m = otherNames;
    EXPECT_FALSE(m.hasColor(prop::kBaseColor));
    frame();
    EXPECT_EQ(m.color(prop::kBaseColor), (Color{0.75f, 0.75f, 0.75f, 1}));
    EXPECT_EQ(m.color(prop::kColor), (Color{0, 0, 1, 1}));
    EXPECT_EQ(m.colors().size(), 2u);
}
