// The walkers and rings of the shipped town blocks, the checks on their records, and the
// block setting them up: rings and placeholders when it is created, walkers half a second
// after the runner landed.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "game/game_manager.hpp"
#include "meta/block_templates.hpp"
#include "meta/building_templates.hpp"
#include "meta/meta_block_section_controller.hpp"
#include "meta/meta_game_controller.hpp"
#include "meta/meta_pickup_items_ring_controller.hpp"
#include "meta/meta_walker_spawner_controller.hpp"
#include "meta/meta_walker_waypoint_controller.hpp"
#include "support/shipped_content.hpp"

namespace {

using Spawner = MetaWalkerSpawnerController;
using Ring = MetaPickupItemsRingController;

// Looks one level down only, so a component deeper in the tree is not found. The result keeps
// child order, which the tests use when they index it, and the pointers are borrowed from the
// nodes.
template <class T>
std::vector<T*> directChildren(const eng::Node& root) {
    std::vector<T*> found;
    for (eng::Node* child : root.children())
        if (T* c = child->get<T>()) found.push_back(c);
    return found;
}

class TownLifeContent : public ::testing::Test {
  protected:
    // Buildings are built first because the block templates are made from them. Both report into
    // the same list, so one assertion stops the test if either content file has a problem.
    void SetUp() override {
        engine = std::make_unique<eng::Engine>(store, eng::EngineOptions{});
        buildings =
            buildBuildingTemplates(world(), loadContent("templates/buildings.json"), problems);
        blocks =
            buildBlockTemplates(world(), loadContent("templates/blocks.json"), buildings, problems);
        ASSERT_TRUE(problems.empty()) << problems.texts()[0];
        manager = &world().createTemplateNode("GameManager").add<GameManager>();
        manager->mode = GameManager::GameMode::Meta;
    }
    eng::World& world() { return engine->world(); }
    // Runs whole frames at 60 a second. Adding 0.5 before the cast rounds to the nearest frame, so
    // a product just under a whole number does not lose one: 0.45 s gives 27 frames and 0.1 s
    // gives 6.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i)
            engine->frame(1.0 / 60);
    }

    // Declared before the engine that is constructed on it. Members are destroyed in reverse
    // order, so the store outlives the engine.
    eng::KeyValueStore store;
    std::unique_ptr<eng::Engine> engine;
    content::Problems problems;
    BuildingTemplates buildings;
    BlockTemplates blocks;
    GameManager* manager = nullptr;
};

TEST_F(TownLifeContent, EveryShippedBlockHasWalkersOnALoopAndRings) {
    // The exact count also keeps the loop below from passing on an empty list.
    ASSERT_EQ(blocks.blocks.size(), 5u);
    for (eng::Node* b : blocks.blocks) {
        SCOPED_TRACE(b->name());
        const std::vector<Spawner*> spawners = directChildren<Spawner>(*b);
        ASSERT_FALSE(spawners.empty());
        for (Spawner* s : spawners) {
            EXPECT_GE(s->waypoints.size(), 2u);
            EXPECT_GE(s->spawns.size(), 3u);
            EXPECT_LE(s->spawns.size(), 5u);
            for (size_t i = 0; i < s->spawns.size(); ++i) {
                const Spawner::SpawnProperties& spawn = s->spawns[i];
                // Spawns follow each other three seconds apart from zero, so a spawner with five
                // of them uses 0, 3, 6, 9 and 12. These products are exact in a float, which
                // allows a plain equality check.
                EXPECT_EQ(spawn.spawnTime, 3.0f * static_cast<float>(i));
                EXPECT_TRUE(spawn.randomizeSize && spawn.randomSkin);
                EXPECT_EQ(spawn.heightUnits, 6);
                EXPECT_EQ(spawn.widthUnits, 6);
            }
        }
        EXPECT_FALSE(directChildren<Ring>(*b).empty());
    }
    // The square's taller ring comes on half of the visits.
    const std::vector<Ring*> square = directChildren<Ring>(*blocks.find("BlockSquare"));
    ASSERT_EQ(square.size(), 1u);
    EXPECT_EQ(square[0]->pickupType, Ring::PickupType::Taller);
    EXPECT_EQ(square[0]->chanceOfInstantiation, 0.5f);
}

// Walkers walk through whatever stands in their way, so every leg of a shipped loop keeps
// off the building plots and inside the fence.
TEST_F(TownLifeContent, ShippedWalkerLoopsKeepClearOfThePlotsAndInsideTheFence) {
    constexpr float kClearance = 0.4f;  // about a walker's half width, and a little more
    for (eng::Node* b : blocks.blocks) {
        SCOPED_TRACE(b->name());
        // A square footprint on the ground, aligned with the axes. The y of the centre holds the
        // world's z.
        struct Plot {
            eng::Vec2 centre;
            float half;
        };
        std::vector<Plot> plots;
        for (MetaBuildingSlot* slot : directChildren<MetaBuildingSlot>(*b)) {
            const eng::Node* prefab = slot->buildingPrefab.get();
            // A slot without a prefab, or a prefab without a "Plot" node, ends the test here with
            // the building's name instead of being dereferenced below.
            const eng::Node* plot = prefab ? prefab->findInDescendants("Plot") : nullptr;
            ASSERT_NE(plot, nullptr) << slot->buildingName;
            const eng::Vec3 at = slot->node().localPosition();
            // Only the x scale is read, so a plot counts as square: a scale of 6 gives a half side
            // of 3.
            plots.push_back({{at.x, at.z}, plot->localScale().x / 2});
        }
        for (Spawner* s : directChildren<Spawner>(*b)) {
            for (size_t i = 0; i < s->waypoints.size(); ++i) {
                const eng::Vec3 from = s->waypoints[i]->node().position();
                // The modulo closes the loop: with four waypoints, leg 3 runs from waypoint 3 back
                // to waypoint 0.
                const eng::Vec3 to = s->waypoints[(i + 1) % s->waypoints.size()]->node().position();
                // Takes 51 samples, both ends included. A leg of 10 units is checked every 0.2,
                // which is finer than the clearance.
                for (int step = 0; step <= 50; ++step) {
                    const eng::Vec3 p = glm::mix(from, to, static_cast<float>(step) / 50);
                    // The bounds are 12 in x and 15 in z on either side of the origin, so a
                    // walker's centre must stay within 11.6 and 14.6.
                    EXPECT_LT(std::abs(p.x), 12 - kClearance) << "leg " << i;
                    EXPECT_LT(std::abs(p.z), 15 - kClearance) << "leg " << i;
                    for (const Plot& plot : plots) {
                        const float dx = std::abs(p.x - plot.centre.x) - plot.half;
                        const float dz = std::abs(p.z - plot.centre.y) - plot.half;
                        // Each value is the distance beyond the plot's edge on one axis, negative
                        // within its span, so the larger one tells whether the point is outside.
                        // For a plot at the origin with half side 3, the point (3.5, 1) gives 0.5
                        // and -2 and passes with 0.5, while (3.3, 1) gives 0.3 and fails. Near a
                        // corner this is never more than the true distance, so the check errs on
                        // the strict side.
                        EXPECT_GT(std::max(dx, dz), kClearance)
                            << "leg " << i << " at " << p.x << ", " << p.z;
                    }
                }
            }
        }
    }
}

TEST_F(TownLifeContent, TheBlockSetsUpRingsAtOnceAndWalkersHalfASecondAfterTheLanding) {
    auto& m = world().createNode("MetaGame").add<MetaGameController>();
    m.metaBlockSectionPrefabs.push_back(eng::Ref<eng::Node>(blocks.blocks[0]));
    m.metaRvButtonPopupPrefab = eng::Ref<eng::Node>(buildings.rvButtonPopup);
    m.gameManager = *manager;
    m.InitMetaGame(nullptr);
    MetaBlockSectionController& block = *m.activeBlock;
    // Collected from the active block, which is there only after InitMetaGame, and not from the
    // template it was given.
    const std::vector<Spawner*> spawners = directChildren<Spawner>(block.node());
    const std::vector<Ring*> rings = directChildren<Ring>(block.node());
    ASSERT_FALSE(spawners.empty());
    ASSERT_FALSE(rings.empty());
    EXPECT_FALSE(spawners[0]->placeholderMesh->activeSelf());
    for (const auto& w : spawners[0]->waypoints) {
        EXPECT_EQ(w->spawner.get(), spawners[0]);
        EXPECT_FALSE(w->placeholderMesh->activeSelf());
    }
    EXPECT_EQ(rings[0]->meta.get(), &m);
    // The spawner's block reference serves as the sign that it has started: empty until then, and
    // the running block afterwards.
    EXPECT_FALSE(spawners[0]->block);  // not started before the landing

    // The delay counts from this call. The two waits bracket it: 27 frames reach 0.45 s with
    // nothing started, and 6 more reach 0.55 s, just past the half second.
    m.OnMetaGameStartJumpComplete();
    seconds(0.45);
    EXPECT_FALSE(spawners[0]->block);
    seconds(0.1);
    EXPECT_EQ(spawners[0]->block.get(), &block);
}

// One faulty record, with the path and field that the reported problem must name.
struct BadLife {
    std::string life;  // the block record's town-life keys
    std::string path, field;
};

TEST_F(TownLifeContent, BadWalkerAndRingRecordsAreReportedWithFileRecordAndField) {
    // A valid two-point loop for the cases whose fault lies elsewhere, so that missing waypoints
    // are not what gets reported. It has no comma at either end; each case adds its own.
    const std::string loop = R"("waypoints": [{"position": [0, 0]}, {"position": [4, 0]}])";
    // The two overrideNext cases use a list of one waypoint: index 4 is past its end, and index 0
    // is the waypoint itself. Both must be reported.
    const BadLife cases[] = {
        {R"("pickupRings": [{"itemCount": 0}])", "blocks[0].pickupRings[0]", "itemCount"},
        {R"("pickupRings": [{"chanceOfInstantiation": 1.5}])", "blocks[0].pickupRings[0]",
         "chanceOfInstantiation"},
        {R"("pickupRings": [{"chanceOfInstantiation": -0.1}])", "blocks[0].pickupRings[0]",
         "chanceOfInstantiation"},
        {R"("pickupRings": [{"pickupType": "Bigger"}])", "blocks[0].pickupRings[0]", "pickupType"},
        {R"("pickupRings": [{"position": [0, 40]}])", "blocks[0].pickupRings[0]", "position"},
        {R"("walkerSpawners": [{"spawns": [{}]}])", "blocks[0].walkerSpawners[0]", "waypoints"},
        {R"("walkerSpawners": [{"position": [30, 0], )" + loop + "}]",
         "blocks[0].walkerSpawners[0]", "position"},
        {R"("walkerSpawners": [{"waypoints": [{"position": [0, 0], "overrideNext": 4}]}])",
         "blocks[0].walkerSpawners[0].waypoints[0]", "overrideNext"},
        {R"("walkerSpawners": [{"waypoints": [{"position": [0, 0], "overrideNext": 0}]}])",
         "blocks[0].walkerSpawners[0].waypoints[0]", "overrideNext"},
        {R"("walkerSpawners": [{)" + loop + R"(, "spawns": [{"heightUnits": -1}]}])",
         "blocks[0].walkerSpawners[0].spawns[0]", "heightUnits"},
        {R"("walkerSpawners": [{)" + loop + R"(, "spawns": [{"skinIndex": -2}]}])",
         "blocks[0].walkerSpawners[0].spawns[0]", "skinIndex"},
        {R"("walkerSpawners": [{)" + loop + R"(, "spawns": [{"spawnTime": "soon"}]}])",
         "blocks[0].walkerSpawners[0].spawns[0]", "spawnTime"},
        {R"("walkerSpawners": [{)" + loop + R"(, "spawns": [{"walkSpeed": 3}]}])",
         "blocks[0].walkerSpawners[0].spawns[0]", "walkSpeed"},
    };
    for (const BadLife& c : cases) {
        // The fault is spliced into a block that has one building from the shipped templates.
        const std::string json =
            R"({"blocks": [{"buildings": [{"template": "Newsstand"}], )" + c.life + "}]}";
        // A fresh list for each case, so a problem found by an earlier one cannot satisfy the
        // match.
        content::Problems found;
        BlockTemplates built =
            buildBlockTemplates(world(), nlohmann::json::parse(json), buildings, found);
        ASSERT_FALSE(found.empty()) << json;
        bool matched = false;
        // One exact match of file, path and field is enough; further problems from the same record
        // do not fail the case.
        for (const content::Problem& p : found.all())
            matched |= p.file == "templates/blocks.json" && p.path == c.path && p.field == c.field;
        EXPECT_TRUE(matched) << json << "\n first: " << found.texts()[0];
        // The block is still built: a bad walker or ring costs nothing else.
        EXPECT_EQ(built.blocks.size(), 1u) << json;
    }
}

}  // namespace
