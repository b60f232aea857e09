/*
 * Checks how pickup templates are built from JSON, both with nothing set and with one bad value at
 * a time. A bad value must yield a single problem naming its place, while the templates are still
 * built with default values. The test of the defaults then looks at the components, materials and
 * triggers that the templates carry. A bare world is enough here, as nothing is stepped or hit.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "track_items/booster_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/gem_stack_controller.hpp"
#include "track_items/pickup_templates.hpp"
#include "track_items/power_up_controller.hpp"

namespace {

using nlohmann::json;

// Gives plain pointers without checking them, so a template that was not built comes back as null
// for the caller to test.
std::vector<eng::Node*> everyTemplate(const PickupTemplates& t) {
    return {t.gemPrefab.get(),           t.gemStackPrefab.get(),
            t.powerupTallerPrefab.get(), t.powerupShorterPrefab.get(),
            t.powerupWiderPrefab.get(),  t.powerupThinnerPrefab.get(),
            t.boosterPrefabs[0].get(),   t.boosterPrefabs[1].get()};
}

struct BadValueCase {
    const char* name;
    const char* text;
    // The record that holds the fault, with nested names joined by dots, as in
    // boosterPrefabs.Time.
    const char* path;
    // The faulty entry in that record. When a whole booster is wrong, the path stops at
    // boosterPrefabs and this is the booster's name.
    const char* field;
};

void PrintTo(const BadValueCase& c, std::ostream* out) {
    *out << c.name << ": " << c.text;
}

class BadPickupJson : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(BadPickupJson, IsReportedWithFileAndFieldAndKeepsDefaults) {
    const BadValueCase& c = GetParam();
    eng::World world;
    content::Problems problems;
    // All the texts are well-formed JSON, as parse throws on broken syntax; the fault lies in the
    // content alone.
    PickupTemplates t = buildPickupTemplates(world, json::parse(c.text), problems);

    // Stops here on any other count, since the next line reads the first problem. One fault must
    // not set off a chain of reports.
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems.texts());
    const content::Problem& p = problems.all()[0];
    EXPECT_EQ(p.file, "templates/pickups.json");
    EXPECT_EQ(p.path, c.path);
    EXPECT_EQ(p.field, c.field);
    for (eng::Node* n : everyTemplate(t))
        ASSERT_NE(n, nullptr);
    // These defaults cover the cases that spoil the booster time, the ease and the gem height. In
    // the other cases they show that a fault in one record leaves the rest alone.
    EXPECT_FLOAT_EQ(t.boosterPrefabs[1]->get<BoosterController>()->boosterDuration, 4);
    EXPECT_EQ(t.gemStackPrefab->get<GemStackController>()->movementEase, eng::Ease::InOutQuad);
    EXPECT_FLOAT_EQ(t.gemPrefab->get<GemController>()->mesh->node().localScale().y, 0.5f);
}

// Covers values out of range, wrong types and unknown names. A list is reported by element, so a
// colour of [2, 0, 0] is blamed on color[0]. An unknown booster is refused for its name, even with
// an empty record.
INSTANTIATE_TEST_SUITE_P(
    Values, BadPickupJson,
    ::testing::Values(
        BadValueCase{"NoGemHeight", R"({"gemPrefab": {"height": 0}})", "gemPrefab", "height"},
        BadValueCase{"GemNotAnObject", R"({"gemPrefab": 3})", "", "gemPrefab"},
        BadValueCase{"UnknownEase", R"({"gemStackPrefab": {"movementEase": "Wobbly"}})",
                     "gemStackPrefab", "movementEase"},
        BadValueCase{"EaseAsNumber", R"({"gemStackPrefab": {"movementEase": 2}})", "gemStackPrefab",
                     "movementEase"},
        BadValueCase{"ColourOutOfRange", R"({"powerupWiderPrefab": {"color": [2, 0, 0]}})",
                     "powerupWiderPrefab", "color[0]"},
        BadValueCase{"MisspelledColour", R"({"powerupThinnerPrefab": {"colour": [1, 1, 1]}})",
                     "powerupThinnerPrefab", "colour"},
        BadValueCase{"NegativeBoosterTime",
                     R"({"boosterPrefabs": {"Time": {"boosterDuration": -1}}})",
                     "boosterPrefabs.Time", "boosterDuration"},
        BadValueCase{"BoosterNotAnObject", R"({"boosterPrefabs": {"Shield": 1}})", "boosterPrefabs",
                     "Shield"},
        BadValueCase{"UnknownBooster", R"({"boosterPrefabs": {"Speed": {}}})", "boosterPrefabs",
                     "Speed"},
        BadValueCase{"BoostersNotAnObject", R"({"boosterPrefabs": []})", "", "boosterPrefabs"},
        BadValueCase{"UnknownTemplate", R"({"pickupRing": {}})", "", "pickupRing"},
        BadValueCase{"NotAnObject", R"([])", "", ""}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(PickupTemplates, EachCarriesItsComponentWithItsTriggerOnTheRootAboveTheTrack) {
    eng::World world;
    content::Problems problems;
    PickupTemplates t = buildPickupTemplates(world, json::object(), problems);
    // An empty object is valid input: records may be left out without a report.
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems.texts());

    using Type = PowerUpController::PowerUpType;
    const std::pair<eng::Node*, Type> powerUps[] = {{t.powerupTallerPrefab.get(), Type::Taller},
                                                    {t.powerupShorterPrefab.get(), Type::Shorter},
                                                    {t.powerupWiderPrefab.get(), Type::Wider},
                                                    {t.powerupThinnerPrefab.get(), Type::Thinner}};
    for (auto [node, type] : powerUps)
        EXPECT_EQ(node->get<PowerUpController>()->powerupType, type) << node->name();
    // Fixes the order of the array, which other tests rely on when they pick a booster by index.
    EXPECT_EQ(t.boosterPrefabs[0]->get<BoosterController>()->boosterType,
              BoosterController::BoosterType::Shield);
    EXPECT_EQ(t.boosterPrefabs[1]->get<BoosterController>()->boosterType,
              BoosterController::BoosterType::Time);
    // The stack points at the very same gem template, so a gem looks and acts alike alone or in a
    // stack.
    EXPECT_EQ(t.gemStackPrefab->get<GemStackController>()->gemPrefab, t.gemPrefab);

    for (eng::Node* n : everyTemplate(t)) {
        std::vector<eng::MeshRenderer*> meshes;
        n->getAllInChildren(meshes, true);
        for (eng::MeshRenderer* m : meshes)
            EXPECT_EQ(m->sharedMaterial()->renderQueue(), 1998) << n->name();
        if (n == t.gemStackPrefab.get()) continue;  // its gems carry the triggers
        // The contact handler finds the component on the collider's own node.
        auto* trigger = n->get<eng::SphereCollider>();
        // Must stop the test, as the trigger is used just below.
        ASSERT_NE(trigger, nullptr) << n->name();
        EXPECT_TRUE(trigger->isTrigger());
        EXPECT_EQ(n->layer(), world.layer("Trigger"));
        // The lowest point of the sphere: with a radius of 0.5 the centre has to be at least 0.5
        // up.
        EXPECT_GE(trigger->center().y - trigger->radius(), 0) << n->name();
        EXPECT_FALSE(meshes.empty()) << n->name();
        for (eng::MeshRenderer* m : meshes)
            EXPECT_GE(m->node().position().y, 0) << n->name();
    }
}

}  // namespace
