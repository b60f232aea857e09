// The live player running into things on the track, in the whole game.
#include "end_sequence/end_sequence_controller.hpp"
#include "engine/physics/collider.hpp"
#include "game_fixture.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/player_controller.hpp"
#include "track_items/multiplier_trigger_controller.hpp"
#include "track_items/power_up_controller.hpp"

namespace {

using Gate = MultiplierTriggerController;
using Op = Gate::MathOperation;
using Type = Gate::MultiplierType;

// Puts the live runner on an emptied first level, already moving, so a test places its own objects
// ahead and lets the run carry the runner into them. Contact comes from the engine's own stepping;
// results are read from the player, the level and the sounds started.
class Contacts : public GameTest {
  protected:
    void SetUp() override {
        bootToStart();
        // An empty first level: only what a test puts on the track is there.
        gm().catalogue.levelTracks[0].levels[0]->get<LevelController>()->levelPlanner.items.clear();
        // The load has to follow the clearing of the planner's items, and the tap has to follow
        // the load, since the run starts on the level current at that moment.
        gm().LoadLevel();
        gm().OnPlayerTappedStart();
        pointer().press({540, 960});  // a finger held still: straight ahead
        frames(30);
    }
    PlayerController& player() { return *gm().cast.player; }
    eng::Pointer& pointer() { return engine->world().pointer(); }
    // A gate a few units ahead of the runner.
    Gate& gate(Type type, Op op, int value, float x = 0, float ahead = 4) {
        // The distance is measured from where the runner is now, so a test can place gate after
        // gate as the run moves on. Type, operation and value are all set before InitMultiplier is
        // called.
        eng::Node& node =
            engine->world().instantiate(*gm().track.multiplierPrefab, &gm().currentLevel->node());
        node.setPosition({x, 0, player().node().position().z + ahead});
        Gate& g = *node.get<Gate>();
        g.type = type;
        g.mathOp = op;
        g.value = value;
        g.InitMultiplier(*gm().currentLevel);
        return g;
    }
    // Long enough for the runner to pass something at the default 4 units; a gate set much further
    // ahead would need a longer wait.
    void runThrough() { seconds(1.5); }
    // Reading the list also empties it. Tests call this once and drop the result just before the
    // action, so that a later check sees only sounds started since.
    std::vector<std::string> sounds() { return engine->audio().drainStarted(); }
    static bool has(const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    }
};

TEST_F(Contacts, GatesApplyTheirArithmetic) {
    struct Case {
        Type type;
        Op op;
        int value;
        float start, expect;
        const char* sound;
    };
    // Add and Subtract take the value as hundredths: 1 plus 30 gives 1.3, and 0.5 minus 10 gives
    // 0.4. Width stops at 1, so 0.7 times 2 is expected as 1, not 1.4. Height 0.5 times 3 is
    // expected as 3, which is what a height of 1 would give, while width 0.3 times 2 is the plain
    // 0.6.
    for (Case c : {Case{Type::Height, Op::Divide, 2, 3, 1.5f, "MultiplierShrinkDown"},
                   Case{Type::Width, Op::Multiply, 2, 0.3f, 0.6f, "MultiplierGrowOut"},
                   Case{Type::Width, Op::Multiply, 2, 0.7f, 1, "MultiplierGrowOut"},
                   Case{Type::Height, Op::Add, 30, 1, 1.3f, "MultiplierGrowUp"},
                   Case{Type::Width, Op::Subtract, 10, 0.5f, 0.4f, "MultiplierShrinkIn"},
                   Case{Type::Height, Op::Multiply, 3, 0.5f, 3, "MultiplierGrowUp"}}) {
        // One runner goes through all the cases, so each case sets its own starting size; the
        // other dimension keeps what the case before left.
        if (c.type == Type::Height)
            player().SetWidthHeight(player().currentWidth, c.start);
        else
            player().SetWidthHeight(c.start, player().currentHeight);
        gate(c.type, c.op, c.value);
        sounds();
        runThrough();
        float now = c.type == Type::Height ? player().currentHeight : player().currentWidth;
        EXPECT_NEAR(now, c.expect, 1e-5f) << c.value;
        EXPECT_TRUE(has(sounds(), c.sound)) << c.sound;
    }
}

TEST_F(Contacts, TakingOneGateOfAPairConsumesBoth) {
    // The gates stand 1.5 units either side of the middle and are linked both ways, so whichever
    // is hit can reach its partner.
    Gate& left = gate(Type::Height, Op::Add, 50, -1.5f);
    Gate& right = gate(Type::Height, Op::Add, 50, 1.5f);
    left.pairedMultiplier = right;
    right.pairedMultiplier = left;
    player().yRotation->setLocalEulerAngles({0, -35, 0});  // towards the left half
    float before = player().currentHeight;
    runThrough();
    EXPECT_NEAR(player().currentHeight, before + 0.5f, 1e-5f);  // once, not twice
    // The runner was steered to the left gate, so the right one can only have been switched off
    // through the pairing.
    EXPECT_FALSE(right.node().activeSelf());
}

TEST_F(Contacts, TheShieldTurnsHarmfulGatesIntoAFizzle) {
    player().boosterShieldEnabled = true;
    player().SetWidthHeight(0.5f, 2);
    gate(Type::Height, Op::Divide, 2);
    sounds();
    runThrough();
    // Divide by 2 would have left a height of 1; an unchanged 2 shows that the gate was met and
    // refused, with the fizzle as the only effect.
    EXPECT_FLOAT_EQ(player().currentHeight, 2);
    EXPECT_TRUE(has(sounds(), "Fizzle"));
    gate(Type::Height, Op::Add, 20);  // a helpful gate still applies
    runThrough();
    // Adding 20 to the untouched height of 2 gives 2.2, so the shield tells harmful gates from
    // helpful ones instead of blocking both.
    EXPECT_NEAR(player().currentHeight, 2.2f, 1e-5f);
}

TEST_F(Contacts, ATeamMateIsCollectedOnceIntoTheNextSlot) {
    eng::Node& node =
        engine->world().instantiate(*gm().cast.playerPrefab, &gm().currentLevel->node());
    PlayerController& mate = *node.get<PlayerController>();
    // The mode given here makes this second player something to collect instead of a runner under
    // control.
    ASSERT_TRUE(mate.InitPlayer(&gm(), PlayerController::PlayerMode::Collectible));
    node.setPosition({0, 0, player().node().position().z + 4});
    // Sizes picked to be recognisable, so the checks below can tell the leader's size from the one
    // the mate came with.
    player().SetWidthHeight(0.4f, 1.2f);
    runThrough();
    ASSERT_EQ(player().followingNPCs.size(), 1u);
    EXPECT_EQ(mate.collectibleState, PlayerController::CollectibleState::Following);
    // The first mate gets slot 0. The comparison is by identity: it follows that very node, not a
    // copy of its position.
    EXPECT_EQ(mate.positionToFollow.get(), player().followingPositions[0].get());
    EXPECT_FLOAT_EQ(mate.currentHeight, 1.2f);  // it takes the leader's size
    EXPECT_FLOAT_EQ(mate.currentWidth, 0.4f);
    EXPECT_EQ(gm().cast.camRig->followingNpcCount, 1);
    // Touching it again while it follows changes nothing.
    player().onTriggerEnter(*mate.mainCollider->get<eng::Collider>());
    EXPECT_EQ(player().followingNPCs.size(), 1u);
}

TEST_F(Contacts, WithoutAnEndSequenceTheFinishLineEndsTheLevelOnceAndTheWinIsStored) {
    // A track with no end sequence after it (its template missing from the catalogue).
    LevelController& level = *gm().currentLevel;
    // The reference is cleared along with the node, so the level itself reads as having no end
    // sequence.
    engine->world().destroy(level.endSequence->node());
    level.endSequence = {};
    eng::Node& line = engine->world().createNode("finish", &gm().currentLevel->node());
    // Tag, layer and trigger box are all that make this node a finish line; it carries no
    // controller of its own.
    line.setTag("PlayerReachedCheckerBoard");
    line.setLayer(engine->world().layer("Trigger"));
    line.setPosition({0, 0.5f, player().node().position().z + 3});
    line.add<eng::BoxCollider>(eng::Vec3(6, 1, 0.2f)).setTrigger(true);
    sounds();
    runThrough();
    EXPECT_TRUE(player().playerHasReachedCheckerboard);
    EXPECT_TRUE(has(sounds(), "ConfettiShot"));
    EXPECT_EQ(player().playerState, PlayerController::PlayerState::Dance);
    // The level completes only after the celebration, so the wait is that constant plus half a
    // second of margin.
    seconds(GameManager::kFinishLineCelebration + 0.5);
    EXPECT_EQ(gm().state, GameManager::GameState::Complete);
    // The counter runs one ahead of the index, so winning the first level leaves 2 and 1. A win
    // counted twice would have moved them further.
    EXPECT_EQ(store.getInt("LevelSequenceCounter", 0), 2);
    EXPECT_EQ(store.getInt("LevelIndex", 0), 1);
}

}  // namespace

namespace {

TEST_F(Contacts, TheShieldTurnsHarmfulPowerUpsIntoAFizzleButStillTakesThem) {
    player().boosterShieldEnabled = true;
    player().SetWidthHeight(0.5f, 1);
    struct Case {
        // A pointer to member lets each row name its prefab field; it is resolved against
        // gm().track when the item is created.
        eng::Ref<eng::Node> TrackPrefabs::*prefab;
        float height, width;
        const char* sound;
    };
    // Sizes are set once, before the loop, and carry over from row to row. The two harmful items
    // leave 1 and 0.5 alone, and the taller one then adds 0.05 to the height, so it has to come
    // last for these numbers to hold.
    for (Case c : {Case{&TrackPrefabs::powerupShorterPrefab, 1, 0.5f, "Fizzle"},
                   Case{&TrackPrefabs::powerupThinnerPrefab, 1, 0.5f, "Fizzle"},
                   Case{&TrackPrefabs::powerupTallerPrefab, 1.05f, 0.5f, "PickupHitPositive"}}) {
        eng::Node& node =
            engine->world().instantiate(*(gm().track.*c.prefab), &gm().currentLevel->node());
        node.setPosition({0, 0.5f, player().node().position().z + 4});
        PowerUpController& powerUp = *node.get<PowerUpController>();
        powerUp.InitPowerUp(gm().currentLevel.get());
        sounds();
        runThrough();
        // Set for the fizzled items too: the shield cancels the effect, but the item is used up.
        EXPECT_TRUE(powerUp.isHit) << c.sound;
        EXPECT_NEAR(player().currentHeight, c.height, 1e-5f) << c.sound;
        EXPECT_NEAR(player().currentWidth, c.width, 1e-5f) << c.sound;
        EXPECT_TRUE(has(sounds(), c.sound)) << c.sound;
    }
}

}  // namespace
