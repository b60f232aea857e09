// Materials written in content become materials with the properties their shader reads.
#include <gtest/gtest.h>

#include "game/content/material_description.hpp"

using content::Json;
using content::MaterialDescription;
using content::Problems;

namespace {

// Runs one JSON text through readRecord into a description that starts from its defaults, so a
// field that is absent or refused keeps its default. Problems go to the caller's list, which each
// test checks for itself.
MaterialDescription read(const char* text, Problems& problems) {
    MaterialDescription m;
    content::readRecord(Json::parse(text), m, problems, "shop.json", "gold");
    return m;
}

}  // namespace

TEST(MaterialDescription, AToonMaterialTakesItsBaseAndShadowColours) {
    Problems problems;
    // The text names no shader, so Toon here is the default. The colours are given as three
    // numbers, and the checks below expect an alpha of 1 to be filled in.
    auto m =
        read(R"({"name":"team","color":[0.2,0.4,1],"shadowColor":[0.1,0.2,0.5]})", problems).make();
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(m->shader(), eng::ShaderKind::Toon);
    EXPECT_EQ(m->color(eng::prop::kBaseColor), (eng::Color{0.2f, 0.4f, 1, 1}));
    EXPECT_EQ(m->color(eng::prop::kShadowColor), (eng::Color{0.1f, 0.2f, 0.5f, 1}));
}

TEST(MaterialDescription, AMatcapMaterialHasOnlyItsColour) {
    Problems problems;
    MaterialDescription d = read(
        R"({"name":"gold","shader":"Matcap","color":[1,0.8,0.3],"renderQueue":1998})", problems);
    auto m = d.make();
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(m->shader(), eng::ShaderKind::Matcap);
    EXPECT_TRUE(m->hasColor(eng::prop::kColor));
    EXPECT_FALSE(m->hasColor(eng::prop::kBaseColor));
    EXPECT_EQ(m->renderQueue(), 1998);
    EXPECT_NE(d.make(), m) << "every material made is its own";
}

TEST(MaterialDescription, BadValuesAreNamedAndKeepTheirDefaults) {
    Problems problems;
    MaterialDescription m =
        read(R"({"name":"","shader":"Glass","color":[2,0,0],"shine":1})", problems);
    const std::vector<std::string> texts = problems.texts();
    // One problem for each field: an empty name, an unknown shader, a colour channel above 1, and
    // a key the record does not have.
    ASSERT_EQ(texts.size(), 4u);
    // Looks for the field name inside each text, so the wording of a problem may change freely.
    for (const char* field : {"name", "shader", "color", "shine"}) {
        bool named = false;
        for (const std::string& t : texts)
            named = named || t.find(field) != std::string::npos;
        EXPECT_TRUE(named) << field;
    }
    EXPECT_EQ(m.shader, content::MaterialShader::Toon);
    EXPECT_EQ(m.color, (eng::Color{1, 1, 1, 1}));
}
