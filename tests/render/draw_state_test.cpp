/*
 * Checks how a material turns into the values a draw call needs: shading look, blend mode, lit and
 * shade colours, and which buffers it writes. The tests build small materials, pass raw pointers
 * to render::resolveMaterial or render::resolveSky and compare the returned values, so no world or
 * GL context is involved. Null pointers and unset properties are covered too, since both functions
 * must give usable fallbacks for them.
 */
#include "render/draw_state.hpp"

#include <gtest/gtest.h>

using namespace eng;
using render::Blend;
using render::Look;

namespace {

// kMain's alpha of 0.4 also shows that blending follows the shader kind: the matcap and unlit rows
// use it and still expect Blend::Opaque.
const Color kBase{0.9f, 0.5f, 0.1f, 1}, kShadow{0.2f, 0.1f, 0.3f, 1}, kMain{0.1f, 0.7f, 0.3f, 0.4f};

// Sets just the requested colours, so that an absent one is really unset and resolveMaterial has
// to use its fallback; filling in defaults here would hide those paths.
std::shared_ptr<Material> material(ShaderKind shader, bool base, bool shadow, bool main) {
    auto m = std::make_shared<Material>("m", shader);
    if (base) m->setColor(prop::kBaseColor, kBase);
    if (shadow) m->setColor(prop::kShadowColor, kShadow);
    if (main) m->setColor(prop::kColor, kMain);
    return m;
}

}  // namespace

TEST(DrawState, MaterialsResolveToTheirLookBlendAndColours) {
    struct Case {
        const char* what;
        ShaderKind shader;
        bool base, shadow, main;
        Look look;
        Blend blend;
        Color lit, shade;
    };
    // Transparent appears twice: with base and shadow colours it resolves to Toon, with only the
    // main colour to Flat, and both rows blend by alpha.
    const Case cases[] = {
        {"toon", ShaderKind::Toon, true, true, false, Look::Toon, Blend::Opaque, kBase, kShadow},
        {"toon without shadow", ShaderKind::Toon, true, false, false, Look::Toon, Blend::Opaque,
         kBase, render::darkened(kBase)},
        {"matcap", ShaderKind::Matcap, false, false, true, Look::Matcap, Blend::Opaque, kMain,
         kMain},
        {"unlit", ShaderKind::Unlit, false, false, true, Look::Flat, Blend::Opaque, kMain, kMain},
        {"fading toon sphere", ShaderKind::Transparent, true, true, false, Look::Toon, Blend::Alpha,
         kBase, kShadow},
        {"glass", ShaderKind::Transparent, false, false, true, Look::Flat, Blend::Alpha, kMain,
         kMain},
        {"particle skin", ShaderKind::Particle, true, false, false, Look::Flat, Blend::Alpha, kBase,
         kBase},
        {"colourless unlit", ShaderKind::Unlit, false, false, false, Look::Flat, Blend::Opaque,
         Color{}, Color{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = material(c.shader, c.base, c.shadow, c.main);
        render::MaterialLook look = render::resolveMaterial(m.get());
        EXPECT_EQ(look.look, c.look);
        EXPECT_EQ(look.blend, c.blend);
        EXPECT_EQ(look.lit, c.lit);
        EXPECT_EQ(look.shade, c.shade);
        EXPECT_EQ(look.depthWrite, m->writesDepth());
        EXPECT_TRUE(look.colorWrite);
    }
}

TEST(DrawState, DepthMaskWritesDepthOnlyAndNothingWithZWriteOff) {
    auto mask = std::make_shared<Material>("mask", ShaderKind::DepthMask);
    render::MaterialLook look = render::resolveMaterial(mask.get());
    EXPECT_FALSE(look.colorWrite);
    EXPECT_TRUE(look.depthWrite);
    EXPECT_FALSE(look.drawsNothing());
    mask->setInt(prop::kZWrite, 0);
    // Resolved anew because `look` above was taken before the change. With colour writes already
    // off, turning depth writes off leaves nothing to draw.
    EXPECT_TRUE(render::resolveMaterial(mask.get()).drawsNothing());
    // "_ZWrite" also turns depth writes off on an ordinary surface.
    auto water = material(ShaderKind::Toon, true, true, false);
    water->setInt(prop::kZWrite, 0);
    look = render::resolveMaterial(water.get());
    EXPECT_FALSE(look.depthWrite);
    EXPECT_TRUE(look.colorWrite);
}

TEST(DrawState, NoMaterialGivesTheDefaultToonSurface) {
    render::MaterialLook look = render::resolveMaterial(nullptr);
    EXPECT_EQ(look.look, Look::Toon);
    EXPECT_EQ(look.lit, render::kDefaultSurface);
    EXPECT_EQ(look.shade, render::darkened(render::kDefaultSurface));
}

TEST(DrawState, SkyColoursComeFromTheSkyboxWithDefaultsForWhatIsMissing) {
    render::SkyColors fallback;
    EXPECT_EQ(render::resolveSky(nullptr).top, fallback.top);
    auto sky = makeSkyMaterial("sky", kBase, kShadow);
    EXPECT_EQ(render::resolveSky(sky.get()).top, kBase);
    EXPECT_EQ(render::resolveSky(sky.get()).bottom, kShadow);
    auto flat = std::make_shared<Material>("flat", ShaderKind::Unlit);
    flat->setColor(prop::kColor, kMain);
    EXPECT_EQ(render::resolveSky(flat.get()).top, kMain);
    EXPECT_EQ(render::resolveSky(flat.get()).bottom, kMain);
    auto half = std::make_shared<Material>("half", ShaderKind::Sky);
    half->setColor(prop::kSkyTopColor, kBase);
    // Fallback works per colour: the top is set here, yet the missing bottom still takes the
    // default.
    EXPECT_EQ(render::resolveSky(half.get()).bottom, fallback.bottom);
}
