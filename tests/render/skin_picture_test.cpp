// The shop's skin pictures: painted into the sprite sheet by name, in the skin's colours,
// metal looking unlike toon, every hat its own, unknown hats bare-headed.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "gl_test_context.hpp"
#include "painted_sprites.hpp"
#include "render/picture_parts.hpp"
#include "render/skin_picture.hpp"
#include "render/sprite_atlas.hpp"
#include "support/case_names.hpp"
#include "ui_draw_fixture.hpp"

using render::SkinPicture;

namespace {

// Two blues 0.1 or more apart in every channel, well over the 0.02 tolerance of near(), so one
// texel cannot count both as lit and as shaded.
constexpr eng::Color kSkinBlue{0.2f, 0.45f, 0.95f, 1};
constexpr eng::Color kSkinBlueShadow{0.1f, 0.25f, 0.7f, 1};
constexpr eng::Color kGold{1.0f, 0.78f, 0.3f, 1};

// Leaves the kind and the hat fields at their defaults, whereas head() sets the kind itself. For
// metal the table passes the same colour as base and shadow.
SkinPicture body(std::string name, eng::Color base, eng::Color shadow, bool metallic = false) {
    SkinPicture p;
    p.name = std::move(name);
    p.base = base;
    p.shadow = shadow;
    p.metallic = metallic;
    return p;
}

SkinPicture head(std::string name, std::string hat) {
    SkinPicture p;
    p.name = std::move(name);
    p.kind = SkinPicture::Kind::Head;
    p.hat = std::move(hat);
    return p;
}

// A table as big as the shop's: twelve bodies, toon and metal, a bare head and every hat.
std::vector<SkinPicture> fixtureTable() {
    std::vector<SkinPicture> table = {
        body("shop-skinBody-blue", kSkinBlue, kSkinBlueShadow),
        body("shop-skinBody-gold", kGold, kGold, true),
        body("shop-skinBody-goldToon", kGold, {0.6f, 0.45f, 0.15f, 1}),
        body("shop-skinBody-chrome", {0.85f, 0.88f, 0.92f, 1}, {0.85f, 0.88f, 0.92f, 1}, true),
        head("shop-skinHead-None", ""),
    };
    // The table starts with five entries, so this runs with i from 0 to 7 and adds eight bodies.
    // Their colour t goes from 0 to 0.875: i = 2 gives {0.25, 0.75, 0.5} with a shadow at 0.6 of
    // that, {0.15, 0.45, 0.3}.
    for (int i = 0; table.size() < 13; ++i) {  // the bare head is one of these
        float t = float(i) / 8;
        table.push_back(body("shop-skinBody-" + std::to_string(i), {t, 1 - t, 0.5f, 1},
                             {t * 0.6f, (1 - t) * 0.6f, 0.3f, 1}));
    }
    for (std::string_view hat : render::paintableHats())
        table.push_back(head("shop-skinHead-" + std::string(hat), std::string(hat)));
    return table;
}

// The game's sprites with the fixture's pictures painted after them.
const render::SpriteSheet& sheetWithPictures() {
    // Painted on the first call and shared read-only by the later ones. A test that needs pictures
    // of its own paints them into a fresh paintedSprites() sheet instead.
    static const render::SpriteSheet sheet = [] {
        render::SpriteSheet s = paintedSprites();
        render::paintMoreSprites(s, render::skinPictureShapes(fixtureTable()));
        return s;
    }();
    return sheet;
}

// The texels of a sprite's cell, row by row.
std::vector<eng::Color> cellOf(const render::SpriteSheet& sheet, const std::string& name) {
    // at() throws for a name the sheet lacks, which fails the test instead of comparing an empty
    // cell.
    const render::Sprite& s = sheet.sprites.at(name);
    // The sprite holds its place as a fraction of the sheet, so scaling by the sheet's size gives
    // the texel where the cell starts: 0.25 of a sheet 512 wide is texel 128.
    int x0 = int(s.uvMin.x * float(sheet.width)), y0 = int(s.uvMin.y * float(sheet.height));
    std::vector<eng::Color> cell;
    for (int y = 0; y < s.sizePx; ++y)
        for (int x = 0; x < s.sizePx; ++x)
            cell.push_back(sheet.texel(x0 + x, y0 + y));
    return cell;
}

// Compares channel by channel and leaves alpha out, so callers that care about transparency test
// it themselves. The default tolerance is about 5 steps of 255.
bool near(eng::Color a, eng::Color b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The white border around every picture.
bool sticker(eng::Color c) {
    // Partly transparent white counts too, so the soft outer edge of the border belongs to it. A
    // pale metal such as chrome, whose blue is 0.92, stays below the limit.
    return c.a > 0 && c.r > 0.98f && c.g > 0.98f && c.b > 0.98f;
}

// Share of the solid texels of a picture (its white border aside) that show this colour.
float shareOf(const std::vector<eng::Color>& cell, eng::Color color) {
    int solid = 0, matching = 0;
    for (const eng::Color& c : cell) {
        // Texels that are not fully opaque are blends at an edge. Counting them would lower the
        // share of every flat colour.
        if (c.a < 1 || sticker(c)) continue;
        ++solid;
        if (near(c, color)) ++matching;
    }
    // A cell without solid texels gives 0 and not a division by zero, so a blank picture fails the
    // lower bounds set on a share.
    return solid ? float(matching) / float(solid) : 0;
}

// The mean alpha of the cell: 0 when nothing was painted, 1 when it is filled to the corners.
float coverage(const std::vector<eng::Color>& cell) {
    float sum = 0;
    for (const eng::Color& c : cell)
        sum += c.a;
    return sum / float(cell.size());
}

// Texels whose colour differs clearly between two cells of the same size.
int differingTexels(const std::vector<eng::Color>& a, const std::vector<eng::Color>& b) {
    int n = 0;
    // The loop runs over a, so b must be at least as long. Colour counts only where a is more than
    // half opaque, since the colour of a nearly clear texel cannot be seen. That makes the result
    // depend on the order of the arguments.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].a - b[i].a) > 0.1f || (a[i].a > 0.5f && !near(a[i], b[i], 0.1f))) ++n;
    return n;
}

}  // namespace

TEST(SkinPictures, EverySkinOfTheTableHasAPictureOfItsNameNoneOverlapping) {
    const render::SpriteSheet& sheet = sheetWithPictures();
    // Twelve bodies, the bare head and eight hats make 21. A hat added to paintableHats() changes
    // this number.
    ASSERT_EQ(fixtureTable().size(), 21u);
    for (const SkinPicture& picture : fixtureTable()) {
        ASSERT_TRUE(sheet.sprites.count(picture.name)) << picture.name;
        const render::Sprite& s = sheet.sprites.at(picture.name);
        EXPECT_EQ(s.sizePx, render::kSkinPicturePx) << picture.name;
        float c = coverage(cellOf(sheet, picture.name));
        // The two bounds catch a cell left blank and one filled edge to edge, where no figure
        // would stand out.
        EXPECT_GT(c, 0.1f) << picture.name;
        EXPECT_LT(c, 0.8f) << picture.name;
    }
    // Covers the game's own sprites as well, so a picture painted over one of them is found here.
    for (const auto& [nameA, a] : sheet.sprites)
        for (const auto& [nameB, b] : sheet.sprites) {
            // Names are unique in the sheet, so this takes each pair once and keeps a sprite from
            // being compared with itself.
            if (nameA >= nameB) continue;
            // Two boxes are apart when one ends before the other starts on at least one axis.
            // Touching edges pass, because uvMax of one may equal uvMin of the next.
            bool apart = a.uvMax.x <= b.uvMin.x || b.uvMax.x <= a.uvMin.x ||
                         a.uvMax.y <= b.uvMin.y || b.uvMax.y <= a.uvMin.y;
            EXPECT_TRUE(apart) << "\"" << nameA << "\" and \"" << nameB << "\"";
        }
}

TEST(SkinPictures, AToonBodyShowsItsColourLitAndItsShadowColourShaded) {
    std::vector<eng::Color> cell = cellOf(sheetWithPictures(), "shop-skinBody-blue");
    // Both are shares of the same solid texels, so they can be compared directly. The outline and
    // blended texels make up the rest.
    float lit = shareOf(cell, kSkinBlue), shaded = shareOf(cell, kSkinBlueShadow);
    EXPECT_GT(lit, 0.4f);
    EXPECT_GT(shaded, 0.05f);
    EXPECT_GT(lit, shaded);  // the light side is the larger
}

TEST(SkinPictures, ADarkSkinKeepsAWhiteBorderSoItReadsOnADarkButton) {
    render::SpriteSheet sheet = paintedSprites();
    render::paintMoreSprites(
        sheet, render::skinPictureShapes(
                   {body("charcoal", {0.2f, 0.2f, 0.22f, 1}, {0.1f, 0.1f, 0.12f, 1})}));
    std::vector<eng::Color> cell = cellOf(sheet, "charcoal");
    int border = 0, figure = 0;
    for (const eng::Color& c : cell) {
        // A true result adds 1. Soft white edge texels count towards the border, but the figure
        // takes only opaque ones, so the two do not add up to the whole cell.
        border += sticker(c);
        figure += c.a >= 1 && !sticker(c);
    }
    // A ring a few pixels wide all round the figure.
    EXPECT_GT(border, figure / 4);
    // With a figure of 4000 texels the border must lie between 1000 and 8000: wide enough to see,
    // yet not a white plate behind the skin.
    EXPECT_LT(border, figure * 2);
}

TEST(SkinPictures, AMetalBodyShinesUnlikeAToonBodyOfTheSameColour) {
    const render::SpriteSheet& sheet = sheetWithPictures();
    std::vector<eng::Color> metal = cellOf(sheet, "shop-skinBody-gold");
    std::vector<eng::Color> toon = cellOf(sheet, "shop-skinBody-goldToon");
    // At least a twentieth of the whole cell, clear texels included, has to look different.
    EXPECT_GT(differingTexels(metal, toon), int(metal.size() / 20));
    // Toon is flat colours (lit, shaded, the outline); metal runs through shades of its
    // colour with highlights brighter than the colour itself.
    auto flatShare = [](const std::vector<eng::Color>& cell, eng::Color base, eng::Color shadow) {
        return shareOf(cell, base) + shareOf(cell, shadow) +
               shareOf(cell, render::picture::rimOf(shadow));
    };
    EXPECT_GT(flatShare(toon, kGold, {0.6f, 0.45f, 0.15f, 1}), 0.7f);
    // Base and shadow are the same here, so texels of that colour are counted twice: a result
    // under 0.4 means they are less than a fifth of the solid ones.
    EXPECT_LT(flatShare(metal, kGold, kGold), 0.4f);
    // The channels of kGold add up to 2.08, so a highlight needs more than 2.28. Flat toon gold
    // stays below that, and white border texels, which would pass it, are left out by sticker().
    auto highlights = [](const std::vector<eng::Color>& cell) {
        int n = 0;
        for (const eng::Color& c : cell)
            if (c.a >= 1 && !sticker(c) && c.r + c.g + c.b > kGold.r + kGold.g + kGold.b + 0.2f)
                ++n;
        return n;
    };
    // (Where the border meets the outline both have a few bright blends.)
    EXPECT_GT(highlights(metal), highlights(toon) + int(metal.size() / 100));
}

// The parameter is a hat's name as paintableHats() gives it. It must match the names
// fixtureTable() builds, or cellOf() throws.
class HatPictureTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(HatPictureTest, WearsAHatUnlikeTheBareHeadAndEveryOtherHat) {
    const render::SpriteSheet& sheet = sheetWithPictures();
    std::string name = "shop-skinHead-" + std::string(GetParam());
    std::vector<eng::Color> hat = cellOf(sheet, name);
    std::vector<eng::Color> bare = cellOf(sheet, "shop-skinHead-None");
    // A twenty-fifth of the cell, 4%, must differ clearly, so a small change of shade does not
    // make a new hat.
    int minimum = int(hat.size() / 25);
    EXPECT_GT(differingTexels(hat, bare), minimum);
    for (std::string_view other : render::paintableHats()) {
        // A hat does not differ from itself. Every other pair is checked from both sides, once as
        // the parameter of each hat.
        if (other == GetParam()) continue;
        std::string otherName = "shop-skinHead-" + std::string(other);
        EXPECT_GT(differingTexels(hat, cellOf(sheet, otherName)), minimum) << otherName;
    }
}

// GoogleTest wants unique test names made of letters, digits and underscores, so the hat's name
// goes through camelName() first.
INSTANTIATE_TEST_SUITE_P(EveryHat, HatPictureTest, ::testing::ValuesIn(render::paintableHats()),
                         [](const auto& hat) { return camelName(hat.param); });

TEST(SkinPictures, AHatWearsTheColoursItIsGivenOrElseItsUsualOnes) {
    const eng::Color green{0.1f, 0.8f, 0.2f, 1}, blue{0.1f, 0.2f, 0.9f, 1};
    const eng::Color usualRed{0.9f, 0.16f, 0.16f, 1};
    // This head gets both colours, while "usual" below leaves them unset, so the same cap shows
    // the two cases side by side in one sheet.
    SkinPicture given = head("given", "Cap");
    given.hatColor = green;
    given.hatAccent = blue;
    render::SpriteSheet sheet = paintedSprites();
    render::paintMoreSprites(sheet, render::skinPictureShapes({given, head("usual", "Cap")}));
    std::vector<eng::Color> coloured = cellOf(sheet, "given"), usual = cellOf(sheet, "usual");
    EXPECT_GT(shareOf(coloured, green), 0.05f);  // the crown of the cap
    EXPECT_GT(shareOf(coloured, blue), 0.02f);   // its visor
    // Exactly zero: one solid texel near the usual red would mean that part of the cap ignored the
    // given colours.
    EXPECT_EQ(shareOf(coloured, usualRed), 0.0f);
    EXPECT_GT(shareOf(usual, usualRed), 0.05f);
}

TEST(SkinPictures, AHatNobodyKnowsShowsTheBareHeadAndIsLoggedOnce) {
    std::vector<std::string> logged;
    // The sink gets a view of the message, so the text is copied into a string that outlives the
    // call.
    eng::setLogSink([&](eng::LogLevel, std::string_view m) { logged.emplace_back(m); });
    std::vector<render::SpriteShape> shapes = render::skinPictureShapes(
        {head("bare", ""), head("odd-1", "Sombrero"), head("odd-2", "Sombrero")});
    // The sink holds a reference to the local vector, so it has to go before the test returns. The
    // messages come from skinPictureShapes(), so painting can follow without it.
    eng::setLogSink({});
    ASSERT_EQ(logged.size(), 1u);
    // The two heads share one unknown hat, and the single message names the first of them.
    EXPECT_NE(logged[0].find("\"odd-1\""), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("hat"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("\"Sombrero\""), std::string::npos) << logged[0];

    render::SpriteSheet sheet = paintedSprites();
    render::paintMoreSprites(sheet, shapes);
    EXPECT_EQ(differingTexels(cellOf(sheet, "odd-1"), cellOf(sheet, "bare")), 0);
    EXPECT_EQ(differingTexels(cellOf(sheet, "odd-2"), cellOf(sheet, "bare")), 0);
}

TEST(SkinPictures, PicturesPaintedAgainReplaceThoseOfTheBootBefore) {
    std::string why;
    if (!testGlContext(why)) GTEST_SKIP() << "no OpenGL ES 3 context: " << why;
    render::SpriteAtlas atlas(paintedSprites());
    // A copy taken before any late sprites, to compare with the gem's place after the repaint.
    render::Sprite gem = atlas.find("icon-gem");
    atlas.setLateSprites(render::skinPictureShapes({head("shop-first", "Cap")}));
    EXPECT_TRUE(atlas.has("shop-first"));

    std::vector<std::string> logged;
    // Installed after the first set of pictures, so the count below covers the second set alone.
    eng::setLogSink([&](eng::LogLevel, std::string_view m) { logged.emplace_back(m); });
    atlas.setLateSprites(render::skinPictureShapes({body("shop-second", kSkinBlue, kSkinBlueShadow),
                                                    body("icon-gem", kSkinBlue, kSkinBlueShadow)}));
    eng::setLogSink({});
    EXPECT_FALSE(atlas.has("shop-first"));
    // The refused picture does not hold up the others in the same call.
    EXPECT_TRUE(atlas.has("shop-second"));
    // A picture may not take the name of one of the game's own sprites.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("\"icon-gem\""), std::string::npos) << logged[0];
    EXPECT_EQ(atlas.find("icon-gem").uvMin, gem.uvMin);
    EXPECT_EQ(render::takeGlError(), "");
}

// A picture painted once the game is up reaches the GPU: a shop button shows it.
TEST_F(UiDrawTest, ASkinPicturePaintedAfterStartShowsOnAButton) {
    sprites->setLateSprites(
        render::skinPictureShapes({body("shop-blue", kSkinBlue, kSkinBlueShadow)}));
    // 128 pixels centred on 100 cover 36 to 163, the range the loops below read. The white tint
    // leaves the sprite's own colours as they are.
    image(canvas(), {100, 100}, {128, 128}, "shop-blue", {1, 1, 1, 1});
    Picture picture = draw();
    int blue = 0, shadow = 0;
    for (int y = 36; y < 164; ++y)
        for (int x = 36; x < 164; ++x) {
            blue += near(picture.at(x, y), kSkinBlue, 0.03f);
            shadow += near(picture.at(x, y), kSkinBlueShadow, 0.03f);
        }
    // At least 819 of the 16384 pixels in the lit colour and 81 in the shadow colour, low enough
    // to allow for scaling and blended edges.
    EXPECT_GT(blue, 128 * 128 / 20);
    EXPECT_GT(shadow, 128 * 128 / 200);
}
