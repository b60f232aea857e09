// The live player on jump pads and brick walls, in the whole game: carried over a gap along
// the pad's arc through its gems, flipped over a wall from its plate, or smashing a wall it
// runs into.
#include <algorithm>
#include <set>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game_fixture.hpp"
#include "player/player_controller.hpp"
#include "track_items/brick_wall_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/jump_pad_controller.hpp"

namespace {

using Item = LevelController::LevelItem;
using State = PlayerController::PlayerState;

class JumpContacts : public GameTest {
  protected:
    void SetUp() override { bootToStart(); }

    static Item pad() {
        Item item;
        item.itemType = Item::ItemType::JumpPad;
        item.padPosition = Item::JumpPadPosition::Center;
        item.jumpDistance = 10;
        item.jumpGemCount = 3;
        item.gemVerticalOffset = 1;
        item.spaceAfer = 30;
        return item;
    }
    static Item wall(float padOffset) {
        Item item;
        item.itemType = Item::ItemType::BrickWall;
        item.brickWallHeight = 2;
        item.brickWallJumpPadXOffset = padOffset;
        item.spaceAfer = 30;
        return item;
    }
    // The first level laid from `items`, the runner going straight ahead.
    void startLevel(std::vector<Item> items) {
        LevelController::LevelPlanner& layout =
            gm().catalogue.levelTracks[0].levels[0]->get<LevelController>()->levelPlanner;
        // One layout unit is one unit of track, so the pad's jump is its own length.
        layout.levelLength = 0;
        for (const Item& item : items)
            layout.levelLength += item.spaceAfer;
        layout.items = std::move(items);
        gm().LoadLevel();
        gm().OnPlayerTappedStart();
        engine->world().pointer().press({540, 960});
        frames(2);
    }
    PlayerController& player() { return *gm().cast.player; }
    template <class T>
    T* onTrack() {
        return gm().currentLevel->node().getInChildren<T>();
    }
    // Steps until `done` holds (at most `limit` seconds), noting every state and sound.
    template <class Done>
    void runUntil(Done done, double limit = 30) {
        for (int i = 0; i < limit * 60 && !done(); ++i) {
            frames(1);
            states.insert(player().playerState);
            if (player().playerState == State::Jump) ++jumpFrames;
            for (std::string& s : engine->audio().drainStarted())
                heard.insert(std::move(s));
        }
    }
    bool heardSound(const std::string& name) const { return heard.count(name) > 0; }

    std::set<State> states;
    std::set<std::string> heard;
    int jumpFrames = 0;
};

TEST_F(JumpContacts, TheRunnerIsCarriedOverAPadThroughItsGemsAndFlippedOverAWall) {
    startLevel({pad(), wall(0)});
    JumpPadController* jumpPad = onTrack<JumpPadController>();
    BrickWallController* brickWall = onTrack<BrickWallController>();
    ASSERT_TRUE(jumpPad && brickWall);
    std::vector<GemController*> gems;
    gm().currentLevel->node().getAllInChildren(gems);
    // The arc's own, not those of the end sequence.
    std::erase_if(gems, [&](GemController* g) {
        return g->node().position().z > jumpPad->landingPadMesh->position().z;
    });
    ASSERT_EQ(gems.size(), 3u);
    const float heightBefore = player().currentHeight;

    runUntil([&] { return player().playerState == State::Jump; });
    ASSERT_EQ(player().playerState, State::Jump);
    EXPECT_EQ(player().currentJumpPad.get(), jumpPad);
    EXPECT_EQ(player().transformToFollowInJump.get(), jumpPad->carrier.get());
    runUntil([&] { return player().playerState != State::Jump; });
    // The flight of a 10-long jump takes 1.5 s and lands on the plate, running on.
    EXPECT_NEAR(jumpFrames, 90, 3);
    EXPECT_EQ(player().playerState, State::Run);
    EXPECT_NEAR(player().node().position().z, jumpPad->landingPadMesh->position().z, 0.3f);
    EXPECT_TRUE(std::all_of(gems.begin(), gems.end(), [](GemController* g) { return g->isHit; }))
        << "every gem on the arc is collected";
    EXPECT_TRUE(heardSound("JumpPadStart") && heardSound("JumpPadEnd"));

    runUntil([&] { return brickWall->jumpPadHasBeenHit; });
    EXPECT_EQ(player().playerState, State::JumpingOverBrickWall);
    EXPECT_NE(player().node().parent(), nullptr);
    runUntil([&] { return player().playerState != State::JumpingOverBrickWall; }, 2);
    EXPECT_EQ(player().playerState, State::Run);
    EXPECT_EQ(player().node().parent(), nullptr);
    EXPECT_NEAR(player().node().position().z, brickWall->landingPoint->position().z, 0.3f);
    EXPECT_NEAR(player().node().eulerAngles().x, 0, 1e-3f) << "lands upright";
    // Over the wall untouched: touching its bricks now does nothing.
    player().onTriggerEnter(*brickWall->wallTrigger->get<eng::BoxCollider>());
    EXPECT_FALSE(brickWall->wallHasBeenHit);
    EXPECT_FALSE(heardSound("BrickHit"));
    EXPECT_FLOAT_EQ(player().currentHeight, heightBefore);
    for (const auto& cube : brickWall->wallCubes)
        EXPECT_TRUE(cube->get<eng::RigidBody>()->isKinematic());

    runUntil([&] { return gm().state != GameManager::GameState::InPlay; }, 60);
    EXPECT_EQ(gm().state, GameManager::GameState::Complete);
}

TEST_F(JumpContacts, ARunnerWhoMissesThePlateSmashesTheWallAndTakesAHit) {
    gm().config.enableShortEndSequences = false;
    startLevel({wall(2)});
    player().SetWidthHeight(0.3f, 2);
    BrickWallController* brickWall = onTrack<BrickWallController>();
    ASSERT_NE(brickWall, nullptr);
    services->localHaptics().drainPulses();

    runUntil([&] { return brickWall->wallHasBeenHit; });
    ASSERT_TRUE(brickWall->wallHasBeenHit);
    frames(1);
    EXPECT_TRUE(heardSound("BrickHit"));
    EXPECT_FALSE(brickWall->jumpPadHasBeenHit);
    EXPECT_NEAR(player().currentHeight, 1.75f, 1e-4f);
    EXPECT_FLOAT_EQ(player().currentWidth, 0.3f);
    std::vector<std::string> pulses = services->localHaptics().drainPulses();
    EXPECT_NE(std::find(pulses.begin(), pulses.end(), "RigidImpact"), pulses.end());
    EXPECT_EQ(player().playerState, State::Run);
    // The bricks and caps burst away, upwards, and are gone a few seconds later.
    std::vector<eng::Ref<eng::Node>> pieces = brickWall->wallCubes;
    ASSERT_EQ(pieces.size(), 12u + 3u);
    const float wallTop = brickWall->wallCapsContainer->position().y;
    seconds(0.3);
    float highest = 0;
    for (const auto& piece : pieces) {
        ASSERT_TRUE(piece);
        EXPECT_FALSE(piece->get<eng::RigidBody>()->isKinematic());
        highest = std::max(highest, piece->position().y);
    }
    EXPECT_GT(highest, wallTop + 0.5f) << "the top of the wall flies up";
    // Running into the wall again changes nothing.
    player().onTriggerEnter(*brickWall->wallTrigger->get<eng::BoxCollider>());
    EXPECT_NEAR(player().currentHeight, 1.75f, 1e-4f);
    seconds(5);
    EXPECT_TRUE(std::none_of(pieces.begin(), pieces.end(),
                             [](const eng::Ref<eng::Node>& p) { return bool(p.get()); }));
}

}  // namespace
