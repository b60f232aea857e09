// The live player running into barriers and bars, in the whole game: the torso cut, the
// damage hit, the shield, and a level laid from barrier rows played to its end.
#include <algorithm>

#include "end_sequence/end_sequence_controller.hpp"
#include "engine/physics/collider.hpp"
#include "game/content/json_file.hpp"
#include "game_fixture.hpp"
#include "player/player_controller.hpp"
#include "track_items/barrier_templates.hpp"
#include "track_items/crossbar_barrier_controller.hpp"
#include "track_items/road_barrier_controller.hpp"

namespace {

using Size = CrossbarBarrierController::BarrierVerticalSize;
using Item = LevelController::LevelItem;

// Puts barrier templates from the content folder into a booted game and offers helpers to place a
// bar at a chosen depth under the chest and run into it. Order matters in a test: start the level,
// set the body size, let frames pass, place the bar, then call runInto().
class BarrierContacts : public GameTest {
  protected:
    void SetUp() override {
        bootToStart();
        // The templates are built in the engine's world, so the game is booted first. The tests
        // load their level after this, once the prefabs are in place.
        content::Problems problems;
        auto json = content::readJsonFile(
            std::filesystem::path(BONERUN_CONTENT_DIR) / "templates/barriers.json",
            "templates/barriers.json", problems);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with half the prefabs set.
        ASSERT_TRUE(json);
        BarrierTemplates t = buildBarrierTemplates(engine->world(), *json, problems);
        ASSERT_TRUE(problems.empty()) << problems.texts().front();
        gm().track.roadBarrierPrefab = t.roadBarrierPrefab;
        gm().track.crossbarBarrierPrefab = t.crossbarBarrierPrefab;
        gm().track.crossbarBarrierLeftPrefab = t.crossbarBarrierLeftPrefab;
        gm().track.crossbarBarrierRightPrefab = t.crossbarBarrierRightPrefab;
        gm().track.rotatingBarFullWidthPrefab = t.rotatingBarFullWidthPrefab;
        gm().track.rotationBarHalfWidthCenterPrefab = t.rotationBarHalfWidthCenterPrefab;
        gm().track.rotationBarHalfWidthOneSidePrefab = t.rotationBarHalfWidthOneSidePrefab;
        gm().track.rotatingPlatformPrefab = t.rotatingPlatformPrefab;
    }
    // An empty first level with the runner going straight ahead.
    void startEmptyLevel() {
        // Clears the layout held in the catalogue, so it must come before LoadLevel().
        gm().catalogue.levelTracks[0].levels[0]->get<LevelController>()->levelPlanner.items.clear();
        gm().LoadLevel();
        gm().OnPlayerTappedStart();
        pointer().press({540, 960});
        frames(30);
    }
    PlayerController& player() { return *gm().cast.player; }
    eng::Pointer& pointer() { return engine->world().pointer(); }
    // Read from the skeleton's node at the moment of the call, so set the height and run frames
    // before placing a bar by it.
    float chestY() { return player().skeleton->torsoSegment->targetSphereContainer->position().y; }

    // A full-width crossbar a few units ahead whose bottom edge is `belowChest` under the
    // runner's chest.
    CrossbarBarrierController& barBelowChest(float belowChest, Size size = Size::Half) {
        eng::Node& node = engine->world().instantiate(*gm().track.crossbarBarrierPrefab,
                                                      &gm().currentLevel->node());
        node.setPosition({0, 0, player().node().position().z + 3});
        auto& bar = *node.get<CrossbarBarrierController>();
        // The first pass, at height 0, shows where the bottom edge lies; the second raises the bar
        // by the difference. With a chest at 2, a bottom at 0.1 and belowChest 0.6, height is 2 -
        // 0.6 - 0.1 = 1.3, which puts the bottom at 1.4.
        bar.InitBarrier(gm().currentLevel.get(), size, 0, false, false);
        const float bottom = bar.activeBarrier->getInChildren<BarricadeTriggerController>()
                                 ->bottomPosition->position()
                                 .y;
        const float height = chestY() - belowChest - bottom;
        bar.InitBarrier(gm().currentLevel.get(), size, height, false, false);
        return bar;
    }
    // Measured between the trigger zone's two markers; a cut takes this length from the torso.
    float thickness(const CrossbarBarrierController& bar) {
        auto* zone = bar.activeBarrier->getInChildren<BarricadeTriggerController>();
        return zone->topPosition->position().y - zone->bottomPosition->position().y;
    }
    // Runs until the bar has been met (the sound tells), at most 2 s.
    std::vector<std::string> runInto() {
        std::vector<std::string> heard;
        // A frame's sounds are all collected before the check, so those that start along with the
        // hit are in the list too. If none of the three hit sounds comes, the list is returned
        // after 120 frames as it is, so callers must check it.
        for (int i = 0; i < 120; ++i) {
            frames(1);
            for (std::string& s : engine->audio().drainStarted())
                heard.push_back(std::move(s));
            if (has(heard, "BarrierHitCut") || has(heard, "BarrierHitBar") ||
                has(heard, "BarrierHitRoad"))
                break;
        }
        return heard;
    }
    std::vector<std::string> pulses() { return services->localHaptics().drainPulses(); }
    static bool has(const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    }
};

TEST_F(BarrierContacts, ABarWellBelowTheChestCutsExactlyItsThicknessOutOfTheTorso) {
    startEmptyLevel();
    player().SetWidthHeight(0.3f, 3);
    frames(2);
    // At 0.6 under the chest the bar cuts; the next test places it at 0.4 and gets only a hit.
    CrossbarBarrierController& bar = barBelowChest(0.6f);
    const float cut = thickness(bar);
    // Pins the thickness, so the height is expected to go from 3 to 2.5.
    ASSERT_NEAR(cut, 0.5f, 1e-4f);
    // Drops earlier pulses, so the one checked below comes from this run.
    pulses();
    std::vector<std::string> heard = runInto();
    EXPECT_TRUE(has(heard, "BarrierHitCut"));
    EXPECT_FALSE(has(heard, "BarrierHitBar"));
    EXPECT_NEAR(player().currentHeight, 3 - cut, 1e-4f);
    EXPECT_FLOAT_EQ(player().currentWidth, 0.3f);
    EXPECT_TRUE(has(pulses(), "MediumImpact"));
    // The cut piece tumbles away, as long as the bar is thick and as wide as the torso.
    BoneSegmentController* piece = gm().pools.boneSegmentPool().entries[0].get();
    ASSERT_TRUE(piece->node().activeSelf());
    EXPECT_NEAR(piece->currentLength, cut, 0.05f);
    EXPECT_FLOAT_EQ(piece->currentWidth, player().skeleton->torsoSegment->currentWidth);
    EXPECT_TRUE(player().skeleton->isBackBroken);
    seconds(0.5);  // the torso drops onto the cut and mends
    EXPECT_FALSE(player().skeleton->isBackBroken);
    seconds(5);
    EXPECT_FALSE(piece->node().activeSelf());
}

TEST_F(BarrierContacts, ABarJustBelowTheChestOnlyHitsHeightFirstThenWidth) {
    startEmptyLevel();
    // A hit costs 0.25 of height, or 0.05 of width once height is 0; doubled, 0.5 and 0.1. A
    // height of 0.2 stops at 0 and the 0.05 left over is not taken from the width, which stays
    // 0.3.
    struct Case {
        bool shortEndSequences;
        float height, width;
        float expectHeight, expectWidth;
    };
    // Short end sequences (the shipped setting) double every hit.
    for (Case c : {Case{false, 2, 0.3f, 1.75f, 0.3f}, Case{true, 2, 0.3f, 1.5f, 0.3f},
                   Case{false, 0.2f, 0.3f, 0, 0.3f}, Case{false, 0, 0.3f, 0, 0.25f},
                   Case{true, 0, 0.3f, 0, 0.2f}}) {
        gm().config.enableShortEndSequences = c.shortEndSequences;
        player().SetWidthHeight(c.width, c.height);
        frames(2);
        // Each round adds a bar 3 units ahead of where the runner is by then; the earlier bars
        // stay in the level.
        barBelowChest(0.4f);
        std::vector<std::string> heard = runInto();
        EXPECT_TRUE(has(heard, "BarrierHitBar")) << c.height;
        EXPECT_FALSE(has(heard, "BarrierHitCut")) << c.height;
        EXPECT_NEAR(player().currentHeight, c.expectHeight, 1e-4f) << c.height;
        EXPECT_NEAR(player().currentWidth, c.expectWidth, 1e-4f) << c.height;
        seconds(1);
    }
}

// At minHeight the height has no room to fall, so both flags must be clear as soon as runInto()
// returns, without the half second allowed for a normal cut.
TEST_F(BarrierContacts, ACutAtTheLowestHeightMendsAtOnce) {
    startEmptyLevel();
    player().SetWidthHeight(0.3f, player().minHeight);
    frames(2);
    barBelowChest(0.6f);
    EXPECT_TRUE(has(runInto(), "BarrierHitCut"));
    EXPECT_FLOAT_EQ(player().currentHeight, player().minHeight);
    // Nothing is left to lose: the torso must not stay cut until some later change.
    EXPECT_FALSE(player().skeleton->isBackBroken);
    EXPECT_FALSE(player().heightChangedDueToBrokenTorso);
}

TEST_F(BarrierContacts, WithTheShieldABarBreaksAndOnlyFizzles) {
    startEmptyLevel();
    player().boosterShieldEnabled = true;
    player().SetWidthHeight(0.3f, 3);
    frames(2);
    // Placed as in the cutting test, so the shield alone makes the difference: the bar is thrown,
    // the body keeps its size and the pulse is HeavyImpact instead of MediumImpact.
    CrossbarBarrierController& bar = barBelowChest(0.6f);
    pulses();
    std::vector<std::string> heard = runInto();
    EXPECT_TRUE(bar.barrierIsThrown);
    EXPECT_TRUE(has(heard, "Fizzle"));
    EXPECT_FALSE(has(heard, "BarrierHitCut"));
    EXPECT_FLOAT_EQ(player().currentHeight, 3);
    EXPECT_FLOAT_EQ(player().currentWidth, 0.3f);
    EXPECT_TRUE(has(pulses(), "HeavyImpact"));
    EXPECT_FALSE(player().skeleton->isBackBroken);
}

TEST_F(BarrierContacts, ARoadBarrierHitsOnceAndIsKnockedAway) {
    startEmptyLevel();
    // With doubling off the hit costs 0.25, so a height of 1 becomes 0.75.
    gm().config.enableShortEndSequences = false;
    player().SetWidthHeight(0.3f, 1);
    eng::Node& node =
        engine->world().instantiate(*gm().track.roadBarrierPrefab, &gm().currentLevel->node());
    auto& barrier = *node.get<RoadBarrierController>();
    barrier.InitBarrier(gm().currentLevel.get(), {0, 0, player().node().position().z + 3}, false);
    std::vector<std::string> heard = runInto();
    EXPECT_TRUE(has(heard, "BarrierHitRoad"));
    EXPECT_TRUE(barrier.hasBeenThrown);
    EXPECT_NEAR(player().currentHeight, 0.75f, 1e-4f);
    // Touching the knocked-away barrier again does no more harm.
    player().onTriggerEnter(*barrier.collider);
    EXPECT_NEAR(player().currentHeight, 0.75f, 1e-4f);
}

TEST_F(BarrierContacts, ALevelOfBarrierRowsPlaysToItsEnd) {
    auto& layout = gm().catalogue.levelTracks[0].levels[0]->get<LevelController>()->levelPlanner;
    layout.items.clear();
    auto row = [](Item::BarrierType type) {
        Item item;
        item.itemType = Item::ItemType::Barrier;
        item.barrierType = type;
        item.spaceAfer = 10;
        return item;
    };
    using Type = Item::BarrierType;
    for (Type type : {Type::RoadBarrierLeft, Type::Crossbar, Type::RotatingBarOneSideLeft,
                      Type::RoadBarriersBothSides, Type::CrossbarRight, Type::RotatingPlatform1,
                      Type::RotatingBarHalfWidthCenter})
        layout.items.push_back(row(type));
    // The indices follow the list above: 1 is the full crossbar, 2 the one-sided rotating bar.
    // Reordering the rows means changing these as well.
    layout.items[1].oscillate = true;
    layout.items[1].height = 0.5f;
    layout.items[2].rotating = true;
    gm().LoadLevel();
    // The track's own barriers: those of the staircase at its end are not counted.
    std::vector<RoadBarrierController*> roadBarriers;
    gm().currentLevel->node().getAllInChildren(roadBarriers);
    std::erase_if(roadBarriers, [](RoadBarrierController* b) { return b->isEndSequenceMode; });
    EXPECT_EQ(roadBarriers.size(), 7u);  // 1 + 2 + 4 on the platform
    gm().OnPlayerTappedStart();
    pointer().press({540, 960});
    // Stops after 3600 frames, one minute of play, so a level that never ends fails the next check
    // instead of hanging the test.
    for (int i = 0; i < 60 * 60 && gm().state == GameManager::GameState::InPlay; ++i)
        frames(1);
    EXPECT_NE(gm().state, GameManager::GameState::InPlay);
    // Dying on the barriers is accepted as an end just like completing the level, since the held
    // pointer never steers around anything.
    EXPECT_TRUE(gm().state == GameManager::GameState::Complete || player().isDead);
}

}  // namespace
