/*
 * Builds gate templates from JSON objects and checks the resulting node tree: its wiring,
 * measurements, facing, arrow directions and the handling of bad input. buildGateTemplate puts the
 * tree into a World and records trouble in a Problems list, and the tests read the parts through
 * the Gate component on the root. A Look copies values that content can set, which lets a template
 * built from faulty JSON be compared with one built from an empty object. The last test loads the
 * content file from the source tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/test_util.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/particle_effect.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/physics/collider.hpp"
#include "game/content/json_file.hpp"
#include "support/case_names.hpp"
#include "track_items/gate_template.hpp"
#include "track_items/multiplier_trigger_controller.hpp"

namespace {

using nlohmann::json;
using Gate = MultiplierTriggerController;

// What content can change, gathered so that two templates compare in one go.
struct Look {
    // lookOf fills these by position, so a new member needs its value at the same place in that
    // list.
    eng::Vec3 colliderSize, colliderCenter, panelScale;
    std::string panelSprite, arrowSprite, barSprite;
    float labelSize;
    eng::Vec3 labelEuler;
    std::vector<eng::Color> spriteColors, topBarSpriteColors;
    float leftSideCenter, rightSideCenter, movementDuration;
    eng::Ease movementEase;
    float particleSpeed;
    int particleBurst;
    bool operator==(const Look&) const = default;
};

// Needs a complete gate with at least one taller arrow and one label, since at(0) throws on an
// empty list. The first arrow and the first label stand for the rest.
Look lookOf(const eng::Node& tpl) {
    const Gate& g = *tpl.get<Gate>();
    return {g.collider->size(),
            g.collider->center(),
            g.sprite->node().localScale(),
            g.sprite->sprite,
            g.tallerSprites.at(0)->sprite,
            g.topBarSprite->sprite,
            g.numberTexts.at(0)->size,
            g.numberTexts.at(0)->node().localEulerAngles(),
            g.spriteColors,
            g.topBarSpriteColors,
            g.leftSideCenter,
            g.rightSideCenter,
            g.movementDuration,
            g.movementEase,
            g.hitParticles->get<eng::ParticleEffect>()->speed,
            g.hitParticles->get<eng::ParticleEffect>()->burstCount};
}

// The world is gone when this returns, which is fine because a Look holds copies and no
// references. Problems are dropped here; the first test checks that an empty object causes none.
Look defaultLook() {
    eng::World world;
    content::Problems problems;
    return lookOf(buildGateTemplate(world, json::object(), problems));
}

TEST(GateTemplate, EveryPartIsWiredInsideTheGate) {
    eng::World world;
    content::Problems problems;
    eng::Node& tpl = buildGateTemplate(world, json::object(), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(tpl.isTemplate());
    // A copy's references must point into the copy, arrays included.
    eng::Node& gate = world.instantiate(tpl);
    const Gate* g = gate.get<Gate>();
    ASSERT_NE(g, nullptr);
    // Null counts as outside, and so does a reference that still points at the template's own
    // node, which is what an incomplete copy would leave behind.
    auto inside = [&](const eng::Node* n) { return n && (n == &gate || n->isDescendantOf(gate)); };
    for (const eng::Node* n :
         {g->scaler.get(), g->textPosition.get(), g->topBarContainer.get(), g->topBarPosition.get(),
          g->hitParticles.get(), g->trackRaycastOrigin.get()})
        EXPECT_TRUE(inside(n));
    EXPECT_TRUE(inside(&g->sprite->node()));
    EXPECT_TRUE(inside(&g->topBarSprite->node()));
    EXPECT_EQ(&g->collider->node(), &gate) << "the trigger sits on the root";
    ASSERT_EQ(g->numberTexts.size(), 1u);
    EXPECT_TRUE(inside(&g->numberTexts[0]->node()));
    for (const auto* set :
         {&g->tallerSprites, &g->shorterSprites, &g->widerSprites, &g->thinnerSprites}) {
        ASSERT_EQ(set->size(), 2u);
        for (const auto& arrow : *set) {
            EXPECT_TRUE(arrow->node().isDescendantOf(*g->scaler)) << "hidden with the panel";
        }
    }
    ASSERT_EQ(g->meshes.size(), 2u);
    for (const auto& mesh : g->meshes)
        EXPECT_TRUE(inside(&mesh->node()));
    EXPECT_TRUE(g->sprite->node().isDescendantOf(*g->scaler));
    // The two position nodes follow scaler, while the label and the top bar container lie outside
    // it and so are not scaled or hidden along with it.
    EXPECT_TRUE(g->textPosition->isDescendantOf(*g->scaler));
    EXPECT_TRUE(g->topBarPosition->isDescendantOf(*g->scaler));
    EXPECT_FALSE(g->topBarContainer->isDescendantOf(*g->scaler));
    EXPECT_FALSE(g->numberTexts[0]->node().isDescendantOf(*g->scaler));
    EXPECT_FALSE(g->hitParticles->activeSelf());
    EXPECT_NE(g->hitParticles->get<eng::ParticleEffect>(), nullptr);
    EXPECT_EQ(g->spriteColors.size(), 2u);
    EXPECT_EQ(g->topBarSpriteColors.size(), 2u);
}

TEST(GateTemplate, IsAHalfTrackPanelWithATriggerReachingTheTrack) {
    eng::World world;
    content::Problems problems;
    const Gate& g = *buildGateTemplate(world, json::object(), problems).get<Gate>();
    EXPECT_TRUE(g.collider->isTrigger());
    EXPECT_EQ(g.node().layer(), world.layer("Trigger"));
    EXPECT_NE(g.node().layer(), world.layer("Track")) << "the ground ray must not find it";
    const eng::Vec3 panel = g.sprite->node().lossyScale();
    EXPECT_FLOAT_EQ(panel.x, 2.5f);  // half of the 5-wide track
    const eng::Vec3 size = g.collider->size();
    const eng::Vec3 center = g.collider->center();
    EXPECT_FLOAT_EQ(size.x, panel.x);
    // A box reaches half its size either way from its centre. The bottom must lie at height 0 and
    // the top level with the panel's, even if the panel itself starts higher up.
    EXPECT_NEAR(center.y - size.y / 2, 0, 1e-5f);
    const float panelTop = g.sprite->node().position().y + panel.y / 2;
    EXPECT_NEAR(center.y + size.y / 2, panelTop, 1e-5f);
    // A 2.5 wide panel centred on 1.5 covers x from 0.25 to 2.75, so a left and a right gate leave
    // a gap of 0.5 between them.
    EXPECT_FLOAT_EQ(g.leftSideCenter, -1.5f);
    EXPECT_FLOAT_EQ(g.rightSideCenter, 1.5f);
    EXPECT_FLOAT_EQ(g.movementDuration, 2);
    EXPECT_EQ(g.movementEase, eng::Ease::InOutQuad);
}

TEST(GateTemplate, FacesTheRunnerAndItsCamera) {
    eng::World world;
    content::Problems problems;
    const Gate& g = *buildGateTemplate(world, json::object(), problems).get<Gate>();
    // Sprites and labels face -z when their forward is +z.
    EXPECT_NEAR(g.sprite->node().forward().z, 1, 1e-5f);
    EXPECT_NEAR(g.topBarSprite->node().forward().z, 1, 1e-5f);
    const eng::Node& label = g.numberTexts[0]->node();
    EXPECT_GT(label.position().z, -1.0f);
    EXPECT_LT(label.position().z, g.sprite->node().position().z) << "in front of the panel";
    EXPECT_NEAR(label.right().x, 1, 1e-5f) << "reads left to right from behind the gate";
    // The runner 5 ahead of the gate; its camera 6 up, 9 behind it, looking 20 degrees down.
    const eng::Vec3 camera(0, 6, -5 - 9);
    // The dot product of two unit vectors is the cosine of the angle between them, hence the
    // normalising. The label's forward is negated because its text shows on the -z side.
    const eng::Vec3 toCamera = glm::normalize(camera - label.position());
    const float facing = glm::degrees(std::acos(glm::dot(-label.forward(), toCamera)));
    EXPECT_LT(facing, 5.0f);
    // And the camera's own view direction meets the label square on.
    const eng::Vec3 view = eng::math::euler(20, 0, 0) * eng::math::kForward;
    // A product of 1 means parallel directions, so the label's default tilt has to follow the
    // camera's 20 degrees. The tolerance of 1e-4 on the cosine corresponds to about 0.8 degrees.
    EXPECT_NEAR(glm::dot(view, label.forward()), 1, 1e-4f);
}

struct ArrowCase {
    const char* set;
    eng::Vec3 left, right;  // where each arrow points
};

void PrintTo(const ArrowCase& c, std::ostream* out) {
    *out << c.set << " arrows point " << vecText(c.left) << " and " << vecText(c.right);
}

class GateArrows : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(GateArrows, PointTheWayTheGateChangesTheRunner) {
    const ArrowCase& c = GetParam();
    eng::World world;
    content::Problems problems;
    const Gate& g = *buildGateTemplate(world, json::object(), problems).get<Gate>();
    const std::string set = c.set;
    // thinner is the fallback, so a further set needs a branch of its own here, or its case would
    // look at the thinner arrows.
    const auto& arrows = set == "taller"    ? g.tallerSprites
                         : set == "shorter" ? g.shorterSprites
                         : set == "wider"   ? g.widerSprites
                                            : g.thinnerSprites;
    ASSERT_EQ(arrows.size(), 2u);
    // Index 0 is the left arrow and 1 the right one, an order the expected directions rely on.
    const eng::Node& left = arrows[0]->node();
    const eng::Node& right = arrows[1]->node();
    EXPECT_LT(left.position().x, 0);
    EXPECT_GT(right.position().x, 0);
    // up() is the way an arrow points, as the node is rotated to aim it. An unturned node gives
    // (0, 1, 0); a quarter turn about z gives the (-1, 0, 0) expected of the left arrow in wider.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(left.up()[i], c.left[i], 1e-5f) << c.set << " left, axis " << i;
        EXPECT_NEAR(right.up()[i], c.right[i], 1e-5f) << c.set << " right, axis " << i;
    }
    // Turning about z keeps forward at +z. Half a turn about x would also point an arrow down, but
    // would leave forward at -z and show its back.
    EXPECT_NEAR(left.forward().z, 1, 1e-5f) << "still facing the runner";
    EXPECT_NEAR(right.forward().z, 1, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Sets, GateArrows,
                         ::testing::Values(ArrowCase{"taller", {0, 1, 0}, {0, 1, 0}},
                                           ArrowCase{"shorter", {0, -1, 0}, {0, -1, 0}},
                                           ArrowCase{"wider", {-1, 0, 0}, {1, 0, 0}},  // outwards
                                           ArrowCase{"thinner", {1, 0, 0}, {-1, 0, 0}}),  // inwards
                         [](const auto& c) { return camelName(c.param.set); });

// path leads to the object that holds the value and field is the key in it, with indexes where an
// element is at fault, as in spriteColors[0][0]. At the top level path is empty, and both are
// empty when the document is not an object.
struct BadValueCase {
    const char* name;
    const char* text;
    const char* path;
    const char* field;
};

void PrintTo(const BadValueCase& c, std::ostream* out) {
    *out << c.name << ": " << c.text;
}

class BadGateJson : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(BadGateJson, IsReportedWithFileAndFieldAndKeepsDefaults) {
    const BadValueCase& c = GetParam();
    eng::World world;
    content::Problems problems;
    // json::parse throws on a syntax error, so the text of a case must be valid JSON and wrong
    // only in its content.
    eng::Node& tpl = buildGateTemplate(world, json::parse(c.text), problems);

    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems.texts());
    const content::Problem& p = problems.all()[0];
    EXPECT_EQ(p.file, "templates/gate.json");
    EXPECT_EQ(p.path, c.path);
    EXPECT_EQ(p.field, c.field);
    // The whole look is compared, so refusing one value must not disturb the others either. A
    // failure tells that something differs but not what.
    EXPECT_TRUE(lookOf(tpl) == defaultLook());
}

// A new case may spoil only one value, because the test accepts a single problem. Zero width, an
// empty sprite name and a tilt of 90 have the right type and are refused for their value.
INSTANTIATE_TEST_SUITE_P(
    Values, BadGateJson,
    ::testing::Values(
        BadValueCase{"NoPanelWidth", R"({"multiplierPrefab": {"panelWidth": 0}})",
                     "multiplierPrefab", "panelWidth"},
        BadValueCase{"LabelSizeAsText", R"({"multiplierPrefab": {"labelSize": "big"}})",
                     "multiplierPrefab", "labelSize"},
        BadValueCase{"LabelTiltTooSteep", R"({"multiplierPrefab": {"labelTilt": 90}})",
                     "multiplierPrefab", "labelTilt"},
        BadValueCase{"NoArrowSprite", R"({"multiplierPrefab": {"arrowSprite": ""}})",
                     "multiplierPrefab", "arrowSprite"},
        BadValueCase{"OneSpriteColour",
                     R"({"multiplierPrefab": {"spriteColors": [[0.1, 0.2, 0.3]]}})",
                     "multiplierPrefab", "spriteColors"},
        BadValueCase{"SpriteColourOutOfRange",
                     R"({"multiplierPrefab": {"spriteColors": [[2, 0, 0], [1, 0, 0]]}})",
                     "multiplierPrefab", "spriteColors[0][0]"},
        BadValueCase{"TopBarColoursAsText",
                     R"({"multiplierPrefab": {"topBarSpriteColors": "red"}})", "multiplierPrefab",
                     "topBarSpriteColors"},
        BadValueCase{"UnknownEase", R"({"multiplierPrefab": {"movementEase": "Wobbly"}})",
                     "multiplierPrefab", "movementEase"},
        BadValueCase{"EaseAsNumber", R"({"multiplierPrefab": {"movementEase": 3}})",
                     "multiplierPrefab", "movementEase"},
        BadValueCase{"NegativeDuration", R"({"multiplierPrefab": {"movementDuration": -2}})",
                     "multiplierPrefab", "movementDuration"},
        BadValueCase{"NegativeParticleSpeed",
                     R"({"multiplierPrefab": {"hitParticles": {"speed": -1}}})",
                     "multiplierPrefab.hitParticles", "speed"},
        BadValueCase{"MisspelledColour", R"({"multiplierPrefab": {"colour": [1, 1, 1]}})",
                     "multiplierPrefab", "colour"},
        BadValueCase{"TemplateNotAnObject", R"({"multiplierPrefab": 3})", "", "multiplierPrefab"},
        BadValueCase{"UnknownTemplate", R"({"gatePrefab": {}})", "", "gatePrefab"},
        BadValueCase{"NotAnObject", R"([])", "", ""}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(GateTemplate, TuningValuesReachTheTemplate) {
    eng::World world;
    content::Problems problems;
    eng::Node& tpl = buildGateTemplate(world, json::parse(R"({"multiplierPrefab": {
        "panelWidth": 2, "panelHeight": 3, "panelBottom": 0.5, "colliderDepth": 0.6,
        "labelSize": 1.2, "labelTilt": 10, "arrowSprite": "chevron",
        "spriteColors": [[0, 1, 0, 0.5], [1, 0, 1, 0.5]],
        "topBarSpriteColors": [[0, 0, 1], [1, 1, 0]],
        "movementDuration": 3, "movementEase": "linear",
        "hitParticles": {"burstCount": 40, "speed": 7}}})"),
                                       problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems.texts());
    const Gate& g = *tpl.get<Gate>();
    // The box spans from the track to the panel's top: 0.5 below the panel plus its height of 3
    // makes 3.5.
    EXPECT_EQ(g.collider->size(), eng::Vec3(2, 3.5f, 0.6f));
    EXPECT_EQ(g.sprite->node().lossyScale(), eng::Vec3(2, 3, 1));
    EXPECT_FLOAT_EQ(g.numberTexts[0]->size, 1.2f);
    EXPECT_NEAR(g.numberTexts[0]->node().localEulerAngles().x, 10, 1e-3f);
    EXPECT_EQ(g.widerSprites[1]->sprite, "chevron");
    EXPECT_EQ(g.spriteColors[1], (eng::Color{1, 0, 1, 0.5f}));
    // Only three numbers were given, so alpha is filled in as 1; spriteColors above carries its
    // own 0.5.
    EXPECT_EQ(g.topBarSpriteColors[0], (eng::Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(g.movementDuration, 3);
    EXPECT_EQ(g.movementEase, eng::Ease::Linear);
    EXPECT_EQ(g.hitParticles->get<eng::ParticleEffect>()->burstCount, 40);
    EXPECT_FLOAT_EQ(g.hitParticles->get<eng::ParticleEffect>()->speed, 7);
}

TEST(GateTemplate, TheShippedFileReadsClean) {
    content::Problems problems;
    // The first path locates the file on disk, starting from a directory that the build has to
    // define; the second is the name for messages.
    auto gate = content::readJsonFile(
        std::filesystem::path(BONERUN_SOURCE_DIR) / "content/templates/gate.json",
        "templates/gate.json", problems);
    ASSERT_TRUE(gate);
    eng::World world;
    // Adds to the same list that reading the file used, so the final check covers both steps.
    buildGateTemplate(world, *gate, problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems.texts());
}

}  // namespace
