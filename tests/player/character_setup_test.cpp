/*
 * Checks how characters are copied from the template, set up, reset between levels and cleaned up.
 * Characters come from the fixture, where spawn() gives a bare copy and create() also runs
 * InitPlayer with the shared manager. Because InitPlayer reads the manager's settings when it is
 * called, tests change the configuration before creating the character that should see it. A
 * character can be set up successfully only once, so cases that need other settings or modes
 * create a new one each time.
 */
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "level/level_controller.hpp"
#include "player/character_fixture.hpp"

using eng::Node;
using eng::Vec3;

namespace {

// An empty reference counts as outside, so a part that was never wired up fails the check too. The
// root itself counts as inside.
bool inside(const eng::Ref<Node>& ref, const Node& root) {
    const Node* node = ref.get();
    return node && (node == &root || node->isDescendantOf(root));
}

TEST_F(CharacterTest, CopiesReferToTheirOwnParts) {
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(problems.empty()) << problems.texts().front();
    PlayerController& a = spawn();
    PlayerController& b = spawn();
    // Two copies are needed: a reference still pointing at the template, or at the other copy,
    // lies outside this copy's root and is caught.
    for (PlayerController* player : {&a, &b}) {
        Node& root = player->node();
        EXPECT_FALSE(root.isTemplate());
        ASSERT_TRUE(player->skeleton);
        EXPECT_EQ(&player->skeleton->node(), &root);
        for (const eng::Ref<Node>* part :
             {&player->yRotation, &player->zRotation, &player->mainColliderContainer,
              &player->mainCollider, &player->utilTransform, &player->slideParticles,
              &player->metaCounterContainer})
            EXPECT_TRUE(inside(*part, root));
        for (const eng::Ref<Node>& fx : player->upgradeFx)
            EXPECT_TRUE(inside(fx, root));
        // The count is checked first, since a loop over an empty list would pass without testing a
        // single slot.
        ASSERT_EQ(player->followingPositions.size(), static_cast<size_t>(kFollowerSlotCount));
        for (const eng::Ref<Node>& slot : player->followingPositions)
            EXPECT_TRUE(inside(slot, root));
        ASSERT_TRUE(player->metaCounterText);
        EXPECT_TRUE(player->metaCounterText->node().isDescendantOf(root));
        EXPECT_TRUE(player->skeleton->upperBodyParent->isDescendantOf(*player->yRotation));
        EXPECT_TRUE(player->skeleton->anim->node().isDescendantOf(root));
    }
    EXPECT_NE(a.mainCollider.get(), b.mainCollider.get());
}

TEST_F(CharacterTest, BodyColliderIsATriggerReportingToTheCharacter) {
    PlayerController& player = spawn();
    Node& collider = *player.mainCollider;
    auto* capsule = collider.get<eng::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->isTrigger());
    // Contacts look for the character two levels above the collider.
    ASSERT_NE(collider.parent(), nullptr);
    EXPECT_EQ(collider.parent()->parent(), &player.node());
    auto* body = player.node().get<eng::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    // The capsule sits two levels below the body, so this shows that a collider attaches to the
    // rigid body of an ancestor.
    EXPECT_EQ(capsule->attachedBody(), body);
}

TEST_F(CharacterTest, FollowerSlotsAreBehindAndDistinct) {
    PlayerController& player = spawn();
    std::vector<Vec3> seen;
    for (const eng::Ref<Node>& slot : player.followingPositions) {
        Vec3 p = slot->localPosition();
        // Negative local z is behind the character, which faces positive z.
        EXPECT_LT(p.z, 0);
        // Each slot is compared with those before it, which covers every pair once. Two slots in
        // one place would make followers stand inside each other.
        for (const Vec3& other : seen)
            EXPECT_GT(glm::distance(p, other), 0.1f);
        seen.push_back(p);
    }
}

TEST_F(CharacterTest, LivePlayerStartsStandingWithTheDefaultSize) {
    // Has to be set before create(), because the meta counter units are scaled during set-up. With
    // a multiplier of 2, the height unit of 0.15 becomes the 0.3 expected below.
    manager->config.playerSizeChangeMultiplier = 2;
    PlayerController& player = create(Mode::LivePlayer);
    EXPECT_TRUE(player.initialized);
    EXPECT_EQ(player.playerMode, Mode::LivePlayer);
    EXPECT_EQ(player.playerState, State::Idle);
    EXPECT_EQ(player.collectibleState, PlayerController::CollectibleState::Default);
    EXPECT_EQ(player.gameManager.get(), manager);
    EXPECT_FLOAT_EQ(player.currentHeight, 0);
    EXPECT_FLOAT_EQ(player.currentWidth, 0.15f);
    EXPECT_FLOAT_EQ(player.currentSpeed, 0);
    EXPECT_FLOAT_EQ(player.runSpeed, 4);
    EXPECT_FLOAT_EQ(player.metaCounterHeightUnit, 0.3f);
    EXPECT_FLOAT_EQ(player.metaCounterWidthUnit, 0.02f);
    ASSERT_TRUE(player.headTransform);
    EXPECT_EQ(player.headTransform, player.skeleton->headTransform);
    // The effects must start switched off, while both halves of the broken torso start active.
    EXPECT_FALSE(player.slideParticles->activeSelf());
    for (const eng::Ref<Node>& fx : player.upgradeFx)
        EXPECT_FALSE(fx->activeSelf());
    EXPECT_TRUE(player.skeleton->brokenTorsoTop->node().activeSelf());
    EXPECT_TRUE(player.skeleton->brokenTorsoBottom->node().activeSelf());
    EXPECT_EQ(player.metaBarrierLayerMask, world.layerMask({"MetaBarrier"}));
    // Equality alone would also hold if both masks were zero, and a zero mask would let a barrier
    // query hit nothing.
    EXPECT_NE(player.metaBarrierLayerMask, 0u);
}

TEST_F(CharacterTest, FasterRunSpeedOverridesTheTemplate) {
    manager->config.enableFasterPlayerRunSpeed = true;
    PlayerController& player = spawn();
    // Differs from both the usual 4 and the expected 8, so the result shows that set-up overwrites
    // the speed whatever it was before, instead of scaling it.
    player.runSpeed = 5;
    ASSERT_TRUE(player.InitPlayer(manager, Mode::LivePlayer));
    EXPECT_FLOAT_EQ(player.runSpeed, 8);
}

TEST_F(CharacterTest, TrackCharactersFaceTheOncomingPlayer) {
    struct Case {
        Mode mode;
        bool turned;
    };
    for (Case c : {Case{Mode::LivePlayer, false}, Case{Mode::Collectible, true},
                   Case{Mode::CollectibleMatch, true}, Case{Mode::MetaWalker, false}}) {
        PlayerController& player = create(c.mode);
        Vec3 forward = player.yRotation->forward();
        // A half turn about the vertical axis takes forward z from 1 to -1. The two collectible
        // modes are turned; the live player and the meta walker keep the template's direction.
        EXPECT_NEAR(forward.z, c.turned ? -1 : 1, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(CharacterTest, BadSetUpIsRefusedWithoutSideEffects) {
    PlayerController& player = spawn();
    EXPECT_FALSE(player.InitPlayer(nullptr, Mode::LivePlayer));
    // The cast makes a mode outside the enumeration, which has to be refused just like a missing
    // manager.
    EXPECT_FALSE(player.InitPlayer(manager, static_cast<Mode>(42)));
    EXPECT_FALSE(player.initialized);
    // The same character is used again on purpose: a refused call must leave it in a state that
    // can still be set up.
    ASSERT_TRUE(player.InitPlayer(manager, Mode::LivePlayer));
    // A second set-up would scale the meta units twice.
    manager->config.playerSizeChangeMultiplier = 3;
    EXPECT_FALSE(player.InitPlayer(manager, Mode::Collectible));
    EXPECT_EQ(player.playerMode, Mode::LivePlayer);
    // Had the second call gone through with a multiplier of 3, the unit would have become 0.45.
    EXPECT_FLOAT_EQ(player.metaCounterHeightUnit, 0.15f);
}

// Every field is first moved away from its starting value, so a reset that skips one is caught. A
// field added to ResetForNewLevel should be spoiled above the call and checked below it in the
// same way.
TEST_F(CharacterTest, ResetForNewLevelPutsThePlayerBackAtTheStart) {
    PlayerController& player = create(Mode::LivePlayer);
    PlayerController& mate = create(Mode::Collectible);
    Node& carrier = world.createNode("carrier");
    // The carrier is well away from the origin, so a player left attached to it, or detached
    // without being moved, would fail the position check.
    carrier.setPosition(Vec3(3, 1, 40));
    player.node().setParent(&carrier, false);
    player.yRotation->setLocalEulerAngles(Vec3(0, 30, 0));
    // The mode is changed directly because a second InitPlayer would be refused; the reset has to
    // restore it too.
    player.playerMode = Mode::Collectible;
    player.collectibleState = PlayerController::CollectibleState::Fighting;
    player.playerState = State::Fighting;
    player.isDead = true;
    player.followingNPCs.emplace_back(mate);
    player.waypointIndex = 4;
    player.playerHasReachedCheckerboard = true;
    player.allowedDistanceFromCenter = 9;
    player.currentHeight = 3;
    player.currentWidth = 0.6f;
    player.mainCollider->setActive(false);
    player.metaCounterContainer->setActive(true);
    player.skeleton->anim->setSpeed(0.5f);
    // A water jump cut short by the level load: its landing never comes.
    player.OnPlayerEnteringWater(-1);
    // Confirms that the jump really switched ground checks off; otherwise the check after the
    // reset would pass without proving anything.
    ASSERT_TRUE(player.disableGroundRaycasting);

    player.ResetForNewLevel();

    EXPECT_EQ(player.playerMode, Mode::LivePlayer);
    EXPECT_EQ(player.collectibleState, PlayerController::CollectibleState::Default);
    EXPECT_EQ(player.playerState, State::Idle);
    EXPECT_FALSE(player.isDead);
    EXPECT_EQ(player.node().parent(), nullptr);
    EXPECT_NEAR(glm::length(player.node().position()), 0, 1e-5f);
    EXPECT_NEAR(player.yRotation->forward().z, 1, 1e-5f);
    EXPECT_TRUE(player.followingNPCs.empty());
    EXPECT_EQ(player.waypointIndex, 0);
    EXPECT_FALSE(player.playerHasReachedCheckerboard);
    EXPECT_FLOAT_EQ(player.allowedDistanceFromCenter, 2.5f);
    EXPECT_FLOAT_EQ(player.currentHeight, 0);
    EXPECT_FLOAT_EQ(player.currentWidth, 0.15f);
    // The size numbers alone are not enough: the reset must also apply them to the torso and the
    // collider, which return to no extra length and a scale of 1.
    EXPECT_FLOAT_EQ(player.skeleton->torsoLengthAdjustment, 0);
    EXPECT_FLOAT_EQ(player.mainCollider->localScale().y, 1);
    EXPECT_TRUE(player.mainCollider->activeSelf());
    EXPECT_FALSE(player.metaCounterContainer->activeSelf());
    EXPECT_FLOAT_EQ(player.skeleton->anim->speed(), 1);
    EXPECT_EQ(animationMode(player), 1);
    EXPECT_FALSE(player.disableGroundRaycasting);
    EXPECT_FALSE(player.inWater);
}

TEST_F(CharacterTest, DefaultSizeFollowsTheLevelsSizeRules) {
    using ControlMode = GameManager::SkeletonControlMode;
    // Upgrades are added to the mode's base size. The width base is 0.15 when both dimensions are
    // controlled, giving 0.15 + 0.01 = 0.16, and 0.3 for height only, giving 0.31. Height starts
    // from 0 in both, giving 0.04.
    struct Case {
        ControlMode control;
        bool useSaved;
        float height, width;
    };
    const Case cases[] = {
        {ControlMode::HeightAndWidth, false, 0.04f, 0.16f},
        {ControlMode::HeightOnly, false, 0.04f, 0.31f},
        {ControlMode::HeightOnly, true, 2.5f, 0.4f},  // a kept size ignores upgrades
    };
    for (const Case& c : cases) {
        manager->config.skeletonControlMode = c.control;
        manager->cast.useSavedPlayerSizeForNextLevel = c.useSaved;
        // Filled in for each case, so the first two also show that a saved size is ignored while
        // its flag is off.
        manager->cast.savedPlayerSize = eng::Vec2(2.5f, 0.4f);
        PlayerController& player = create(Mode::LivePlayer);
        // Set after create(), so the size made during set-up does not include the upgrades and the
        // explicit reset below has to apply them.
        player.currentHeightUpgrade = 0.04f;
        player.currentWidthUpgrade = 0.01f;
        player.ResetPlayerToDefaultSize();
        EXPECT_FLOAT_EQ(player.currentHeight, c.height);
        EXPECT_FLOAT_EQ(player.currentWidth, c.width);
        EXPECT_FLOAT_EQ(player.skeleton->torsoLengthAdjustment, c.height);
        // The collider's height scale runs in a straight line from 1 at height 0 to
        // maxYColliderScale at maxHeight, so half the maximum height gives half the extra scale.
        float expectedY = 1 + (player.maxYColliderScale - 1) * c.height / player.maxHeight;
        EXPECT_NEAR(player.mainCollider->localScale().y, expectedY, 1e-4f);
    }
}

TEST_F(CharacterTest, CleanupHandsTheRigToTheLevel) {
    PlayerController& mate = create(Mode::Collectible);
    // The animated rig is no longer below the character once set up, so destroying the character's
    // node would not reach it. That is why clean-up has to hand it to an owner.
    Node& rigRoot = mate.skeleton->anim->node();
    ASSERT_EQ(rigRoot.parent(), nullptr);  // detached by the skeleton's set-up

    // Without a level there is nowhere to put it: nothing moves.
    mate.CleanupForDestroy();
    EXPECT_EQ(rigRoot.parent(), nullptr);

    Node& levelNode = world.createNode("level");
    manager->currentLevel = levelNode.add<LevelController>();
    // The earlier call without a level must not count as done: a repeated call still moves the rig
    // once a level exists.
    mate.CleanupForDestroy();
    EXPECT_EQ(rigRoot.parent(), &levelNode);
}

}  // namespace
