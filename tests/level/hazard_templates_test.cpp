// The hazard templates from their content file: wiring the contacts rely on, and refused
// values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "level/bad_template_case.hpp"
#include "track_items/bomb_controller.hpp"
#include "track_items/bot_controller.hpp"
#include "track_items/bot_spawner_controller.hpp"
#include "track_items/hazard_templates.hpp"
#include "track_items/pool_controller.hpp"
#include "track_items/pool_trigger_controller.hpp"
#include "track_items/target_dropper_controller.hpp"

namespace {

using nlohmann::json;

// An empty object is read, so what is checked here is the wiring the builder makes without help
// from the content file. Identity is compared where a contact must lead back to one particular
// object; elsewhere a reference that is set is enough.
TEST(HazardTemplates, EveryVolumeSitsWhereTheRunnersContactsLookForIt) {
    eng::World world;
    content::Problems problems;
    HazardTemplates t = buildHazardTemplates(world, json::object(), problems);
    // The streamed front() is evaluated just when the assertion fails, so the empty list of a good
    // run is not touched.
    ASSERT_TRUE(problems.empty()) << problems.texts().front();

    auto& dropper = *t.targetDropperPrefab->get<TargetDropperController>();
    ASSERT_TRUE(dropper.trigger && dropper.target && dropper.height &&
                dropper.droppedItemContainer);
    EXPECT_TRUE(dropper.trigger->hasTag("TargetDropper"));
    EXPECT_EQ(dropper.trigger->parent(), &dropper.node());
    EXPECT_TRUE(dropper.trigger->get<eng::SphereCollider>()->isTrigger());
    for (const auto* mount :
         {&dropper.leftSideTargetMount, &dropper.rightSideTargetMount, &dropper.centerTargetMount})
        EXPECT_TRUE(*mount);

    auto& pool = *t.poolPrefab->get<PoolController>();
    int enters = 0, exits = 0;
    // The test does not fix which edge is the entrance. It counts what the two triggers announce,
    // so 1 and 1 passes while two Enter edges would give 2 and 0.
    for (const eng::Ref<eng::Node>* edge : {&pool.nearEdge, &pool.farEdge}) {
        auto* trigger = (*edge)->getInChildren<PoolTriggerController>();
        ASSERT_NE(trigger, nullptr);
        // The back reference must name this very controller, since a trigger tied to another pool
        // would report to the wrong one.
        EXPECT_EQ(trigger->pool.get(), &pool);
        EXPECT_NE(trigger->node().get<eng::BoxCollider>(), nullptr);
        (trigger->triggerEvent == PoolTriggerController::PoolTriggerEvent::Enter ? enters
                                                                                 : exits)++;
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(pool.centerScalable && pool.centerEndPoint && pool.waterMeshTransform &&
                pool.waterMesh && pool.waterRippleParticles);

    auto& bomb = *t.bombPrefab->get<BombController>();
    // Compared by address: the controller's reference has to be the collider on the prefab's own
    // root, not merely some collider.
    EXPECT_EQ(bomb.trigger.get(), t.bombPrefab->get<eng::SphereCollider>());
    EXPECT_TRUE(bomb.mesh && bomb.meshContainerBase && bomb.explosionParticles);
    EXPECT_NE(t.botSpawnerPrefab->get<BotSpawnerController>(), nullptr);
    EXPECT_TRUE(t.botSpawnerPrefab->get<eng::BoxCollider>()->isTrigger());
    auto& bot = *t.botPrefab->get<BotController>();
    EXPECT_EQ(bot.collider.get(), t.botPrefab->get<eng::SphereCollider>());
    EXPECT_TRUE(bot.collider->isTrigger());
    EXPECT_TRUE(bot.modelTopPosition && bot.model);
}

using BadCase = BadTemplateCase;

class BadHazardJson : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadHazardJson, IsReportedAndTheTemplatesStillBuild) {
    eng::World world;
    content::Problems problems;
    // json::parse throws on malformed text, so a case must be valid JSON in which a value, key or
    // type is refused.
    HazardTemplates t = buildHazardTemplates(world, json::parse(GetParam().text), problems);
    expectOneProblemAt(problems, "templates/hazards.json", GetParam());
    // The defaults stay.
    auto& bot = *t.botPrefab->get<BotController>();
    // For the 12 and 6 case both throw speeds stay at 5 and 10, although the problem names just
    // minThrowVelocity; keeping the 12 would leave a minimum above the default maximum.
    EXPECT_FLOAT_EQ(bot.minThrowVelocity, 5);
    EXPECT_FLOAT_EQ(bot.maxThrowVelocity, 10);
    EXPECT_FLOAT_EQ(t.botSpawnerPrefab->get<BotSpawnerController>()->delay, 0.25f);
}

// An empty path means the key sits at the top of the file, as with mudPrefab. The pool case puts
// the water at -3 in a pool 2 deep. The names become test names, so they must be unique and hold
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, BadHazardJson,
    ::testing::Values(
        BadCase{"BotThrownSlowerThanItsSlowest",
                R"({"botPrefab": {"minThrowVelocity": 12, "maxThrowVelocity": 6}})", "botPrefab",
                "minThrowVelocity"},
        BadCase{"WaterBelowThePoolFloor",
                R"({"poolPrefab": {"interiorDepth": 2, "waterHeight": -3}})", "poolPrefab",
                "waterHeight"},
        BadCase{"BombWithoutSize", R"({"bombPrefab": {"radius": 0}})", "bombPrefab", "radius"},
        BadCase{"SpawnerDelayInWords", R"({"botSpawnerPrefab": {"delay": "soon"}})",
                "botSpawnerPrefab", "delay"},
        BadCase{"UnknownDropEase", R"({"targetDropperPrefab": {"dropEase": "Bouncy"}})",
                "targetDropperPrefab", "dropEase"},
        BadCase{"MisspelledColour", R"({"bombPrefab": {"colour": [1, 0, 0]}})", "bombPrefab",
                "colour"},
        BadCase{"UnknownTemplate", R"({"mudPrefab": {}})", "", "mudPrefab"},
        BadCase{"TemplateNotAnObject", R"({"poolPrefab": 3})", "", "poolPrefab"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
