// The shop's pictures as the window reads them from the skin table: the colours each body
// skin puts on the figure, the hat each head skin's template is named after.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/skin_pictures.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/material.hpp"
#include "game/content/problems.hpp"
#include "player/head_skin_templates.hpp"
#include "support/case_names.hpp"

namespace {

// The base colours tell where a picture got its look: in the body cases kGold is put only into
// materials and kPink only into the skin's own colours.
constexpr eng::Color kPink{1, 0.5f, 0.7f, 1};
constexpr eng::Color kPinkShadow{0.7f, 0.3f, 0.5f, 1};
constexpr eng::Color kGold{1, 0.8f, 0.3f, 1};

// The picture takes its name from shopImage, not from name, so the two are kept different here:
// "skinBody-blue" gives "shop-skinBody-blue".
ShopSkin bodySkin(std::string name) {
    ShopSkin skin;
    skin.name = name;
    skin.shopImage = "shop-" + name;
    return skin;
}

// A toon material carries separate base and shadow colours, which the picture is expected to take
// over one to one.
std::shared_ptr<eng::Material> toonMaterial(eng::Color base, eng::Color shadow) {
    auto m = std::make_shared<eng::Material>("toon", eng::ShaderKind::Toon);
    m->setColor(eng::prop::kBaseColor, base);
    m->setColor(eng::prop::kShadowColor, shadow);
    return m;
}

// A matcap material has a single colour. The picture is expected to use it for both base and
// shadow, and to be marked metallic.
std::shared_ptr<eng::Material> matcapMaterial(eng::Color color) {
    auto m = std::make_shared<eng::Material>("metal", eng::ShaderKind::Matcap);
    m->setColor(eng::prop::kColor, color);
    return m;
}

}  // namespace

// Materials are objects of the engine, so each test makes its own: a case says which.
enum class Worn { None, Toon, Matcap };

// One skin setup with the picture expected from it. The material and the two flags go into the
// skin; base, shadow and metallic are what must come out.
struct BodyCase {
    const char* what;
    Worn material;
    bool usesMaterial, usesMaterialColor;
    eng::Color base, shadow;
    bool metallic;
};

// GoogleTest finds this overload by argument lookup and prints the case's words in a failure
// instead of the raw bytes of the struct.
void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << c.what;
}

class BodyPictureTest : public ::testing::TestWithParam<BodyCase> {};

// The skin always gets its own colours, whether or not the case uses them, so a picture that reads
// the wrong source shows up as a wrong base colour.
TEST_P(BodyPictureTest, ShowsTheColoursTheFigureWears) {
    const BodyCase& c = GetParam();
    ShopSkin skin = bodySkin("skinBody-case");
    // With Worn::None neither line runs and the skin keeps its default material.
    if (c.material == Worn::Toon) skin.material = toonMaterial(kGold, kPinkShadow);
    if (c.material == Worn::Matcap) skin.material = matcapMaterial(kGold);
    skin.usesMaterial = c.usesMaterial;
    skin.usesMaterialColor = c.usesMaterialColor;
    skin.materialColor = kPink;
    skin.materialShadowColor = kPinkShadow;
    std::vector<render::SkinPicture> pictures = app::skinPictures({skin});
    // The size is asserted, not just expected, because the next line indexes the first picture.
    ASSERT_EQ(pictures.size(), 1u);
    const render::SkinPicture& p = pictures[0];
    EXPECT_EQ(p.name, "shop-skinBody-case");
    EXPECT_EQ(p.kind, render::SkinPicture::Kind::Body);
    EXPECT_EQ(p.base, c.base);
    EXPECT_EQ(p.shadow, c.shadow);
    EXPECT_EQ(p.metallic, c.metallic);
}

// The two flags are independent: usesMaterial decides whether the material counts at all,
// usesMaterialColor whether the skin's own colours are shown. With a matcap material, the first
// alone gives gold twice, and both together give pink with its shadow, still metallic.
INSTANTIATE_TEST_SUITE_P(
    Skins, BodyPictureTest,
    ::testing::Values(
        BodyCase{"material colours", Worn::None, false, true, kPink, kPinkShadow, false},
        BodyCase{"a toon material", Worn::Toon, true, false, kGold, kPinkShadow, false},
        BodyCase{"a matcap material", Worn::Matcap, true, false, kGold, kGold, true},
        // The material's shine stays; the skin's own colours tint it.
        BodyCase{"a matcap material in the skin colours", Worn::Matcap, true, true, kPink,
                 kPinkShadow, true},
        // A material the skin does not use is not worn.
        BodyCase{"an unused material", Worn::Matcap, false, true, kPink, kPinkShadow, false}),
    [](const auto& bodyCase) { return camelName(bodyCase.param.what); });

TEST(SkinPictures, AHeadSkinWearsTheHatItsTemplateIsNamedAfter) {
    eng::World world;
    ShopSkin crown;
    crown.name = "skinHead-Crown";
    crown.shopImage = "shop-skinHead-Crown";
    crown.skinType = ShopSkin::SkinType::Head;
    crown.usesHeadMountedPrefab = true;
    // The hat's name comes from this node. World owns the node, so the world has to outlive the
    // skins that point at it.
    crown.headPrefab = world.createNode("Crown");
    // Copied once the crown is complete, so the bare skin is a head skin too and differs only in
    // its names and in having no template.
    ShopSkin bare = crown;
    bare.name = "skinHead-None";
    bare.shopImage = "shop-skinHead-None";
    bare.usesHeadMountedPrefab = false;
    bare.headPrefab = nullptr;

    // Pictures come back in the order of the skins, which is what lets the checks use fixed
    // indices.
    std::vector<render::SkinPicture> pictures = app::skinPictures({crown, bare});
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].kind, render::SkinPicture::Kind::Head);
    EXPECT_EQ(pictures[0].hat, "Crown");
    EXPECT_EQ(pictures[1].name, "shop-skinHead-None");
    EXPECT_EQ(pictures[1].hat, "");
}

// What counts as taken is the shopImage. Three skins go in: the second has an empty one, the third
// repeats the first's, so one picture comes out.
TEST(SkinPictures, ASkinWithoutAPictureNameOrWithATakenOneAddsNoPicture) {
    ShopSkin first = bodySkin("skinBody-blue");
    ShopSkin again = bodySkin("skinBody-blue");
    again.materialColor = kPink;
    ShopSkin unnamed = bodySkin("skinBody-nameless");
    unnamed.shopImage = "";
    std::vector<render::SkinPicture> pictures = app::skinPictures({first, unnamed, again});
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].name, "shop-skinBody-blue");
}

// Every hat the game builds gets its picture, in the colours its template wears.
TEST(SkinPictures, EveryHatTheGameBuildsIsPaintedInItsTemplateColours) {
    eng::World world;
    content::Problems problems;
    // Only the cap is given colours here, pure green with a blue accent. The other hats have no
    // entry, and that must not be reported as a problem.
    nlohmann::json looks = {{"Cap", {{"color", {0, 1, 0, 1}}, {"accentColor", {0, 0, 1, 1}}}}};
    HeadSkinTemplates hats = buildHeadSkinTemplates(world, looks, problems);
    ASSERT_TRUE(problems.empty());
    // Together with the lookup in the loop, equal counts also catch a painter that has no hat, not
    // just a hat that has no painter.
    EXPECT_EQ(hats.byName.size(), render::paintableHats().size());
    for (const auto& [name, node] : hats.byName) {
        ShopSkin skin;
        skin.name = "skinHead-" + name;
        skin.shopImage = "shop-" + skin.name;
        skin.skinType = ShopSkin::SkinType::Head;
        skin.headPrefab = node;
        std::vector<render::SkinPicture> pictures = app::skinPictures({skin});
        ASSERT_EQ(pictures.size(), 1u);
        const render::SkinPicture& p = pictures[0];
        EXPECT_EQ(p.hat, name);
        EXPECT_NE(std::find(render::paintableHats().begin(), render::paintableHats().end(), name),
                  render::paintableHats().end())
            << name << " has no painter";
        // Both colours may be absent, so this ends the test before the lines below dereference
        // them.
        ASSERT_TRUE(p.hatColor && p.hatAccent) << name;
        EXPECT_NE(*p.hatColor, *p.hatAccent) << name;
        // The cap's colours are known from the looks above, so this follows them all the way: from
        // the table into the template's materials and from there into the picture.
        if (name == "Cap") {
            EXPECT_EQ(*p.hatColor, (eng::Color{0, 1, 0, 1}));
            EXPECT_EQ(*p.hatAccent, (eng::Color{0, 0, 1, 1}));
        }
    }
}
