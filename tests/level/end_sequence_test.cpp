// The end of a level in the whole game: the flip onto the staircase, the steps' multiplier,
// the boss kick, the staircase death and the fall, pinatas, bonus levels and mixed ends.
#include <algorithm>
#include <functional>

#include "end_sequence/boss_sequence_controller.hpp"
#include "end_sequence/end_sequence_controller.hpp"
#include "end_sequence/final_multi_step_controller.hpp"
#include "end_sequence/pinata_controller.hpp"
#include "engine/anim/rig_player.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/label.hpp"
#include "game/game_fixture.hpp"
#include "game/persistent_keys.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/player_controller.hpp"
#include "track_items/gem_controller.hpp"

namespace {

using State = PlayerController::PlayerState;
using Type = EndSequenceController::EndSequenceType;

// Runs the whole game frame by frame and watches for states. Tests change the catalogue, the
// config or the store first and then load the level again, because the end sequence is built along
// with the level.
class EndSequence : public GameTest {
  protected:
    // The first level without its track items, so only the end sequence is met.
    void SetUp() override {
        bootToStart();
        emptyFirstLevel();
    }
    void emptyFirstLevel() {
        // Clears the items on the catalogue's level and not on the one being played, so the change
        // shows only after LoadLevel. Tests call this again after changing a setting, to get a
        // level built under it.
        gm().catalogue.levelTracks[0].levels[0]->get<LevelController>()->levelPlanner.items.clear();
        gm().LoadLevel();
    }
    PlayerController& player() { return *gm().cast.player; }
    // Looked up afresh on each call, so after a reload it gives the new level's end sequence. A
    // reference kept from before the reload would still point at the old one.
    EndSequenceController& sequence() { return *gm().currentLevel->endSequence; }
    // An unset reference counts as not shown, and so does a node whose parent is switched off.
    bool shown(const eng::Ref<eng::Node>& node) { return node && node->activeInHierarchy(); }
    // Starts the run a little before the finish line, at this size.
    void runFromFinish(float height, float width) {
        // The run must have started before the runner is changed. The move comes last, two units
        // short of the sequence, so the size is settled before the line is crossed.
        gm().OnPlayerTappedStart();
        frames(2);
        player().ChangeHeight(height);
        player().ChangeWidth(width);
        player().node().setPosition(sequence().node().position() - eng::Vec3(0, 0, 2));
    }
    // Tests the condition before each frame and once more after the last, so something that comes
    // true on the final frame still counts; 3 seconds allow 180 frames. It stops at the first
    // frame that fits, so the checks after it see the state at that moment.
    bool until(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < maxSeconds * 60; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // The highest step the player's feet have passed the front of.
    int highestStepReached() {
        // Stays at -1 while the runner is short of the first step. Only z is compared, so a runner
        // in the air above a step counts as having reached it.
        int highest = -1;
        const float z = player().node().position().z;
        for (size_t i = 0; i < sequence().steps.size(); ++i)
            if (sequence().steps[i]->node().position().z <= z) highest = static_cast<int>(i);
        return highest;
    }
};

TEST_F(EndSequence, ADefaultLevelBuildsAHalvedStaircaseOfMultipliersWithABoss) {
    EndSequenceController& es = sequence();
    ASSERT_EQ(es.type, Type::Default);
    // The level's 20 steps of 0.2, halved and doubled for short end sequences.
    ASSERT_EQ(es.steps.size(), 10u);
    EXPECT_EQ(es.numberOfSteps, 10);
    // Half the steps with twice the increment go up by 0.4 from 1.0, so step 1 is 1.4 and step 9
    // is 1 + 9 * 0.4 = 4.6.
    EXPECT_NEAR(es.steps[1]->value, 1.4f, 1e-5f);
    EXPECT_NEAR(es.steps[9]->value, 4.6f, 1e-4f);
    EXPECT_EQ(es.steps[1]->texts[0]->text, "X1.4");
    EXPECT_EQ(es.steps[9]->texts[0]->text, "X4.6");
    // Each step starts where the one below ends; the boss stands on the last.
    for (size_t i = 1; i < es.steps.size(); ++i)
        EXPECT_EQ(es.steps[i]->node().position(), es.steps[i - 1]->endPoint->position());
    ASSERT_TRUE(es.bossSequence);
    EXPECT_EQ(es.bossSequence->node().position(), es.steps.back()->endPoint->position());
    // Ten gems per step in two columns, and a barricade.
    int gems = 0;
    // The gems are children of the level and not of the steps. The level's own items were cleared,
    // so those found here belong to the staircase.
    for (eng::Node* child : gm().currentLevel->node().children())
        if (child->get<GemController>()) ++gems;
    EXPECT_EQ(gems, 100);
    // A barricade on every step once the barriers have their template.
    EXPECT_EQ(bool(es.steps[0]->barricade), bool(gm().track.roadBarrierPrefab));
    // The sphere is the collider for a staircase end. A bonus level has these two the other way
    // round.
    EXPECT_TRUE(es.sphereCollider->enabled());
    EXPECT_FALSE(es.boxCollider->enabled());
    EXPECT_FALSE(shown(es.confetti));
}

TEST_F(EndSequence, TheFinishLineFiresConfettiOnceAndTheFlipLandsOnThePlatform) {
    runFromFinish(0, 0.15f);
    ASSERT_TRUE(until([&] { return player().playerState == State::FinalJumpToEnd; }, 3));
    EXPECT_TRUE(shown(sequence().confetti));
    EXPECT_EQ(sequence().playerCrossedFinishLineCount, 1);
    EXPECT_TRUE(gm().bonus.enableCountingBonusGemHits);
    ASSERT_TRUE(until([&] { return player().playerState == State::EndRun; }, 3));
    EXPECT_NEAR(player().node().position().y, sequence().landingPoint->position().y, 1e-4f);
    EXPECT_NEAR(player().node().position().z, sequence().landingPoint->position().z, 0.3f);
    // A second pass over the line counts nothing more.
    player().playerHasReachedCheckerboard = true;
    EXPECT_EQ(sequence().playerCrossedFinishLineCount, 1);
}

TEST_F(EndSequence, TheHighestStepReachedSetsTheStandardBonusMultiplier) {
    // Each step hit takes 0.1 width on the halved staircase: 0.3 lasts three steps.
    struct Case {
        float width;
        int lastStep;
    };
    for (Case c : {Case{0.3f, 2}, Case{0.5f, 4}}) {
        SCOPED_TRACE(c.width);
        // The run before ended in death, so each case needs a new level and a new runner.
        emptyFirstLevel();
        runFromFinish(0, c.width);
        ASSERT_TRUE(until([&] { return player().isDead; }, 15));
        EXPECT_EQ(player().playerState, State::EndRun);
        EXPECT_EQ(highestStepReached(), c.lastStep);
        // For the two cases this is 1 + 2 * 0.4 = 1.8 and 1 + 4 * 0.4 = 2.6.
        const float multiplier = sequence().steps[static_cast<size_t>(c.lastStep)]->value;
        EXPECT_FLOAT_EQ(sequence().earnedMultiplierValue, multiplier);
        // The staircase pays a second later, from the multiplier reached.
        const int hits = gm().bonus.bonusGemHitCount;
        ASSERT_TRUE(until([&] { return gm().state == GameManager::GameState::Complete; }, 10));
        // The text shows only what is added to the gems already picked up. With a multiplier of
        // 2.6 and 7 hits the product is 18.2, cut to 18, less 7 leaves "x 11".
        const int bonus =
            static_cast<int>(std::floor(multiplier * static_cast<float>(hits))) - hits;
        EXPECT_EQ(gm().bonus.standardBonusText->text, "x " + std::to_string(bonus));
    }
}

TEST_F(EndSequence, RunningOutOfWidthOnTheStairsIsTauntedAndStillWins) {
    runFromFinish(0, 0.3f);
    ASSERT_TRUE(until([&] { return player().isDead; }, 15));
    const int mode = sequence().bossSequence->bossAnim->integer("mode");
    // Either taunt will do; the test does not fix which one the boss plays.
    EXPECT_TRUE(mode == BossSequenceController::kTauntModeA ||
                mode == BossSequenceController::kTauntModeB)
        << mode;
    ASSERT_TRUE(until([&] { return gm().state == GameManager::GameState::Complete; }, 10));
    EXPECT_TRUE(shown(gm().ui.panelComplete));
    EXPECT_FALSE(shown(gm().ui.panelFail));
    // The stored index moves on from 0 to 1, which is what makes this death a win. After a fall
    // into the pit it stays at 0.
    EXPECT_EQ(store.getInt(keys::LevelIndex, 0), 1);
}

TEST_F(EndSequence, FallingIntoThePitLosesTheLevel) {
    // Past the trampoline, as a runner that missed it.
    gm().OnPlayerTappedStart();
    frames(2);
    player().node().setPosition(sequence().node().position() + eng::Vec3(0, 0, 11.5f));
    ASSERT_TRUE(until([&] { return player().playerState == State::EndFall; }, 2));
    // The camera must stop following, so it does not go down with the runner.
    EXPECT_FALSE(gm().cast.camRig->trackingActive);
    ASSERT_TRUE(until([&] { return gm().state == GameManager::GameState::Complete; }, 6));
    EXPECT_TRUE(shown(gm().ui.panelFail));
    EXPECT_EQ(store.getInt(keys::LevelIndex, 0), 0);
}

TEST_F(EndSequence, ABossKickSetsTheMultiplierToTenAndCompletesTheLevelForTheTown) {
    // Tall and wide enough to climb every step.
    runFromFinish(3, 1);
    ASSERT_TRUE(until([&] { return player().playerState == State::BossJump; }, 15));
    EXPECT_FALSE(player().isDead);
    // Two stages are checked. On the jump the multiplier is still that of the last step, and only
    // the hit replaces it with 10.
    EXPECT_FLOAT_EQ(sequence().earnedMultiplierValue, sequence().steps.back()->value);
    ASSERT_TRUE(until([&] { return player().playerState == State::BossHit; }, 3));
    EXPECT_FLOAT_EQ(sequence().earnedMultiplierValue, 10);
    EXPECT_TRUE(gm().bonus.playerHitBoss);
    EXPECT_TRUE(gm().currentLevel->levelCompleteForMetaGame);
    EXPECT_FALSE(gm().cast.camRig->trackingActive);
    EXPECT_EQ(sequence().bossSequence->bossAnim->integer("mode"), BossSequenceController::kHitMode);
    // The kick spheres pulse out from the foot.
    seconds(0.3);
    EXPECT_TRUE(std::any_of(sequence().bossSequence->spheres.begin(),
                            sequence().bossSequence->spheres.end(),
                            [](const auto& s) { return s->node().localScale().x > 0; }));
    ASSERT_TRUE(until([&] { return gm().state == GameManager::GameState::Complete; }, 20));
    EXPECT_TRUE(shown(gm().ui.panelComplete));
    const int hits = gm().bonus.bonusGemHitCount;
    // Ten is a whole number, so there is nothing to cut off: 7 hits show as "x 63".
    EXPECT_EQ(gm().bonus.standardBonusText->text, "x " + std::to_string(10 * hits - hits));
}

TEST_F(EndSequence, APinataPaysItsSizesRewardOnce) {
    // Has to be set before the reload below, as the type of the end sequence is chosen when the
    // level is built.
    gm().config.forceDefaultEndSequencesToPinata = true;
    emptyFirstLevel();
    ASSERT_EQ(sequence().type, Type::Pinata);
    std::vector<PinataController*> pinatas;
    // Collected in child order, and the table below depends on it: the smallest pinata comes first
    // and the one paying 50 last.
    for (eng::Node* child : gm().currentLevel->node().children())
        if (auto* p = child->get<PinataController>()) pinatas.push_back(p);
    ASSERT_EQ(pinatas.size(), 5u);
    // Scales 0.5 ... 1.3 against the manager's table: 10, 15, 20, 30, 50 gems.
    const int rewards[] = {10, 15, 20, 30, 50};
    for (size_t i = 0; i < pinatas.size(); ++i) {
        EXPECT_NEAR(pinatas[i]->globeScale, 0.5f + 0.2f * static_cast<float>(i), 1e-5f);
        EXPECT_EQ(pinatas[i]->rewardCount, rewards[i]);
        EXPECT_EQ(pinatas[i]->rewardText->text, std::to_string(rewards[i]));
    }
    // Plain steps under them, never halved; the podium at the top.
    EXPECT_EQ(sequence().steps.size(), 16u);
    EXPECT_TRUE(sequence().steps[0]->texts.empty());
    EXPECT_TRUE(shown(sequence().pinataFinalPlatformContainer));
    EXPECT_EQ(sequence().pinataFinalPlatformContainer->position(),
              sequence().steps.back()->endPoint->position());

    gm().OnPlayerTappedStart();
    const int before = gm().wallet.currentGemCount;
    // Hit twice on purpose. The wallet may go up by 50 once, not by 100.
    pinatas[4]->OnHit(player());
    pinatas[4]->OnHit(player());
    EXPECT_EQ(gm().wallet.currentGemCount, before + 50);
    EXPECT_TRUE(pinatas[4]->isHit);
    // The hit pinata's own missed trigger is switched off, while that of its untouched neighbour
    // stays on.
    EXPECT_FALSE(shown(pinatas[4]->missedPinataTrigger));
    EXPECT_TRUE(shown(pinatas[3]->missedPinataTrigger));
    // Touching a plain step neither flashes it nor sets a multiplier.
    sequence().steps[3]->TriggerHit();
    EXPECT_EQ(sequence().earnedMultiplierValue, 0);
}

TEST_F(EndSequence, MixedEndSequencesPutPinatasOnEvenLevels) {
    gm().config.enableMixedEndSequences = true;
    struct Case {
        int counter;
        Type expected;
    };
    for (Case c : {Case{1, Type::Default}, Case{2, Type::Pinata}, Case{3, Type::Default}}) {
        SCOPED_TRACE(c.counter);
        // The counter starts at 1 and the level index at 0, so the two are stored one apart. Both
        // must be in the store before LoadLevel reads them.
        store.setInt(keys::LevelSequenceCounter, c.counter);
        store.setInt(keys::LevelIndex, c.counter - 1);
        gm().LoadLevel();
        ASSERT_TRUE(gm().currentLevel->endSequence);
        EXPECT_EQ(gm().currentLevel->endSequenceType, c.expected);
        EXPECT_EQ(sequence().type, c.expected);
        // The boss belongs to the default staircase, so a pinata end must have none.
        EXPECT_EQ(bool(sequence().bossSequence), c.expected == Type::Default);
    }
}

TEST_F(EndSequence, ABonusLevelEndsInTheFinishVolumeWithoutAStaircase) {
    // Turns the catalogue's first level into a gem level before it is built again, which spares
    // the test from playing up to a bonus level.
    gm().catalogue.levelTracks[0].levels[0]->get<LevelController>()->levelType =
        LevelController::LevelType::GemCollect;
    emptyFirstLevel();
    EndSequenceController& es = sequence();
    EXPECT_TRUE(es.steps.empty());
    EXPECT_FALSE(es.bossSequence);
    EXPECT_TRUE(es.boxCollider->enabled());
    EXPECT_FALSE(es.sphereCollider->enabled());
    EXPECT_FALSE(shown(es.trampoline));
    EXPECT_FALSE(shown(es.landingPlatform));
    gm().OnPlayerTappedStart();
    frames(2);
    // Puts the runner two units past the sequence's origin, inside the finish volume, so no run-up
    // is needed.
    player().node().setPosition(es.node().position() + eng::Vec3(0, 0, 2));
    ASSERT_TRUE(until([&] { return player().playerState == State::BonusLevelComplete; }, 3));
}

TEST_F(EndSequence, TheFlyOverStopsAtTheBossThenTheStaircaseThenThePlayersCamera) {
    gm().DoPregameAnimation();
    const auto& stops = gm().cast.animationTransforms;
    // Two stops at the boss, one at the staircase and the player's camera last. The size is
    // asserted first because the checks below index all four.
    ASSERT_EQ(stops.size(), 4u);
    const BossSequenceController& boss = *sequence().bossSequence;
    EXPECT_EQ(stops[0], boss.cameraAnimationWaypoints[0]);
    EXPECT_EQ(stops[1], boss.cameraAnimationWaypoints[1]);
    EXPECT_EQ(stops[2], sequence().cameraAnimationWaypoints[0]);
    EXPECT_EQ(stops[3], gm().cast.camRig->camera);
}

TEST_F(EndSequence, ASecondFlipStartsAgainFromTheNewPosition) {
    EndSequenceController& es = sequence();
    const eng::Vec3 base = es.node().position();
    es.StartJumpMovement(base + eng::Vec3(1, 0, 5));
    // Lets the first flip get well along its arc, so a second call that merely carried on would
    // leave the pivot turned.
    seconds(1);
    eng::Node* carrier = es.StartJumpMovement(base + eng::Vec3(-1, 0, 6));
    ASSERT_NE(carrier, nullptr);
    frames(1);
    // Back at the start of the arc, near the new position.
    EXPECT_NEAR(es.jumpPivot->eulerAngles().x, 0, 5);
    // The two calls use x = 1 and x = -1, so this tells which position the carrier took. The slack
    // covers the one frame that has passed.
    EXPECT_NEAR(carrier->position().x, -1, 0.1f);
}

}  // namespace

namespace {

TEST_F(EndSequence, ATeamLevelLinesUpOneOpponentPerMatchAndEndsOnceTheFightsAreOver) {
    const LevelCatalogue::SpecialLevelTrack* team =
        gm().GetSpecialLevelTrack(LevelController::LevelType::TeamCollect);
    ASSERT_NE(team, nullptr);
    // Puts the team level in by hand: the loaded level is destroyed, a copy of the track's first
    // level becomes the current one, and InitLevel then builds its end sequence.
    engine->world().destroy(gm().currentLevel->node());
    eng::Node& copy = engine->world().instantiate(*team->levels[0]);
    gm().currentLevel = eng::Ref<LevelController>(copy.get<LevelController>());
    LevelController& level = *gm().currentLevel;
    level.InitLevel(gm());
    ASSERT_TRUE(level.endSequence);
    EndSequenceController& es = *level.endSequence;
    ASSERT_EQ(es.type, Type::TeamCollection);
    const auto offered = std::count_if(
        level.levelPlanner.items.begin(), level.levelPlanner.items.end(), [](const auto& item) {
            return item.itemType == LevelController::LevelItem::ItemType::CollectibleNPC;
        });
    // One match for each team-mate the layout offers and one for the runner, so a level offering 3
    // lines up 4 opponents. The count does not depend on how many were collected.
    EXPECT_EQ(es.matchCount, offered + 1);
    ASSERT_EQ(es.collectibleMatches.size(), static_cast<size_t>(offered + 1));
    for (const auto& npc : es.collectibleMatches)
        EXPECT_EQ(npc->playerMode, PlayerController::PlayerMode::CollectibleMatch);
    EXPECT_TRUE(shown(es.triggerStartFight));

    gm().OnPlayerTappedStart();
    frames(2);
    player().node().setPosition(es.node().position() - eng::Vec3(0, 0, 1));
    // Waits for the whole arena to play out, from crossing the line through the fights to the end
    // panel.
    ASSERT_TRUE(until([&] { return gm().state == GameManager::GameState::Complete; }, 8));
    EXPECT_EQ(es.playerCrossedFinishLineCount, 1);
    // The runner alone at its first size loses its match, and the arena still pays.
    EXPECT_TRUE(es.allMatchesCompleted);
    EXPECT_TRUE(es.allPlayersDefeated);
    EXPECT_TRUE(shown(gm().ui.panelComplete));
}

}  // namespace

// Label rounds to one decimal and keeps a trailing zero, so 2.0000001 shows as "X2.0" and 10 as
// "X10.0".
TEST(MultiStepLabel, ShowsTheRunningSumWithOneDecimal) {
    struct Case {
        float value;
        const char* text;
    };
    // The running float sum of the increments lands a hair off the decimal.
    for (Case c : {Case{1.0f, "X1.0"}, Case{1.2f, "X1.2"}, Case{2.0000001f, "X2.0"},
                   Case{1.0f + 0.4f * 9, "X4.6"}, Case{10, "X10.0"}})
        EXPECT_EQ(FinalMultiStepController::Label(c.value), c.text) << c.value;
}

TEST(StepColours, TheGradientBlendsBetweenItsKeysAndHoldsOutside) {
    ColorGradient g;
    g.keys = {{0, {0, 0, 0, 1}}, {0.5f, {1, 0, 0, 1}}, {1, {1, 1, 0, 1}}};
    EXPECT_EQ(g.Evaluate(-1), (eng::Color{0, 0, 0, 1}));
    // Halfway between the keys at 0 and 0.5, where red goes from 0 to 1. The next check is halfway
    // between 0.5 and 1, where green does the same.
    EXPECT_FLOAT_EQ(g.Evaluate(0.25f).r, 0.5f);
    EXPECT_FLOAT_EQ(g.Evaluate(0.75f).g, 0.5f);
    EXPECT_EQ(g.Evaluate(2), (eng::Color{1, 1, 0, 1}));
    // With no keys there is nothing to blend, and the default colour comes back.
    EXPECT_EQ(ColorGradient{}.Evaluate(0.5f), eng::Color{});
}
