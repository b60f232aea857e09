/*
 * Drives a camera rig over simulated frames and checks where it ends up relative to the player.
 * The fixture builds the rig as a template chain of yaw, depth, lift and camera nodes,
 * instantiates it and ties it to a live player through the manager. Tests then move or grow the
 * player, or set flags on the rig, and step the world at 1/60 s. Following is checked on the rig's
 * own node, while distance and height are read from the local offsets of the depth and lift nodes.
 */
#include "player/camera_rig_controller.hpp"
#include "player/character_fixture.hpp"

namespace {

using eng::Node;
using eng::Vec3;

// Forward is positive z, so a negative depth puts the camera behind the player. The rig has to
// pick both numbers up from the template's node positions, and later offsets are measured from
// them.
constexpr float kDepth = -9, kLift = 6;

class CameraRigTest : public CharacterTest {
  protected:
    // The base set-up comes first because it installs the tweens and creates the manager used
    // below. The player joins the cast before InitCamRig runs, so the manager handed over already
    // knows whom to follow.
    void SetUp() override {
        CharacterTest::SetUp();
        Node& blueprint = world.createTemplateNode("CameraRig");
        Node& yRotation = world.createTemplateNode("yRotation", &blueprint);
        Node& zDepth = world.createTemplateNode("zDepth", &yRotation);
        zDepth.setLocalPosition({0, 0, kDepth});
        Node& lift = world.createTemplateNode("lift", &zDepth);
        lift.setLocalPosition({0, kLift, 0});
        Node& camera = world.createTemplateNode("camera", &lift);
        auto& tpl = blueprint.add<CameraRigController>();
        tpl.yRotation = yRotation;
        tpl.zDepth = zDepth;
        tpl.lift = lift;
        tpl.camera = camera;
        rig = world.instantiate(blueprint).get<CameraRigController>();
        player = &create(Mode::LivePlayer);
        manager->cast.player = *player;
        rig->InitCamRig(*manager);
    }
    float liftY() const { return rig->lift->localPosition().y; }
    float depthZ() const { return rig->zDepth->localPosition().z; }

    // Hides the base fixture's member of the same name, which holds the character's rig content;
    // in these tests the name means the camera rig.
    CameraRigController* rig = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(CameraRigTest, FollowsForwardExactlyAndSidewaysSoftly) {
    EXPECT_EQ(rig->liftHeight, kLift);
    EXPECT_EQ(rig->depth, kDepth);
    player->node().setPosition({2.5f, 0.5f, 7});
    seconds(1.0 / 60);
    // Sideways the rig closes a tenth of the gap per frame: 2.5 gives 0.25, then 0.25 + 0.1 * 2.25
    // gives 0.475. Height and forward position match at once.
    EXPECT_NEAR(rig->node().position().x, 0.25f, 1e-4f);
    EXPECT_NEAR(rig->node().position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(rig->node().position().z, 7, 1e-4f);
    seconds(1.0 / 60);
    EXPECT_NEAR(rig->node().position().x, 0.475f, 1e-4f);

    // Tracking off (the player fell off the end): the rig stays where it is.
    rig->trackingActive = false;
    player->node().setPosition({0, -20, 9});
    seconds(0.5);
    EXPECT_NEAR(rig->node().position().z, 7, 1e-4f);
}

TEST_F(CameraRigTest, RisesAndPullsBackAsThePlayerGrows) {
    struct Case {
        const char* name;
        GameManager::GameMode mode;
        bool teamArena;
        float lift, depth;  // the offsets aimed at, from the bases
    };
    for (Case c : {Case{"level", GameManager::GameMode::Main, false, 2, -2},
                   Case{"town", GameManager::GameMode::Meta, false, 5, -5},
                   Case{"arena", GameManager::GameMode::Main, true, 2, -3}}) {
        manager->mode = c.mode;
        Node& levelNode = world.createNode("level");
        LevelController& level = levelNode.add<LevelController>();
        if (c.teamArena) level.endSequenceType = LevelController::EndSequenceType::TeamCollection;
        manager->currentLevel = level;
        // The rig is shared by the cases, so each starts from a reset; the follower count and
        // height are set afterwards so that the reset cannot undo them.
        rig->Reset();
        rig->followingNpcCount = 3;
        player->skeleton->UpdateHeight(4);
        // An exponential approach: close to the aim after a few seconds.
        seconds(8);
        // For the town this means a lift of 6 + 5 = 11 and a depth of -9 - 5 = -14.
        EXPECT_NEAR(liftY(), kLift + c.lift, 0.01f) << c.name;
        EXPECT_NEAR(depthZ(), kDepth + c.depth, 0.01f) << c.name;
        world.destroy(levelNode);
    }
}

TEST_F(CameraRigTest, FramingAFightFreezesTheDistanceInLevels) {
    rig->disableDepthTracking = true;
    player->skeleton->UpdateHeight(4);
    seconds(3);
    EXPECT_FLOAT_EQ(depthZ(), kDepth);
    EXPECT_GT(liftY(), kLift + 1.5f);  // the height still follows
    rig->Reset();
    EXPECT_FALSE(rig->disableDepthTracking);
    // No frame has run since Reset, so the lift must snap back to its base instead of easing
    // there.
    EXPECT_FLOAT_EQ(liftY(), kLift);
    EXPECT_NEAR(rig->camera->localEulerAngles().x, 20, 1e-3f);
}

TEST_F(CameraRigTest, TheBossJumpWaitsThenTipsTheView) {
    rig->yRotation->setLocalEulerAngles({0, 30, 0});
    rig->DoBossJumpCameraMovements();
    // The two checks bracket the move: nothing has tipped at 1.4 s, and by 2.1 s the pitch is 70
    // and the 30 degree yaw is undone.
    seconds(1.4);
    EXPECT_NEAR(rig->node().localEulerAngles().x, 0, 1e-3f);
    seconds(0.7);
    EXPECT_NEAR(rig->node().localEulerAngles().x, 70, 0.1f);
    EXPECT_NEAR(rig->yRotation->localEulerAngles().y, 0, 0.1f);
}

TEST_F(CameraRigTest, ATemporaryTargetIsFollowedInsteadOfThePlayer) {
    Node& handle = world.createNode("handle");
    handle.setPosition({0, 3, 20});
    rig->SetTemporaryTarget(handle);
    seconds(1.0 / 60);
    // One frame is enough because the forward position is followed without smoothing, for a
    // temporary target as for the player.
    EXPECT_NEAR(rig->node().position().z, 20, 1e-4f);
    rig->DisableTemporaryTarget();
    seconds(1.0 / 60);
    EXPECT_NEAR(rig->node().position().z, player->node().position().z, 1e-4f);
}

}  // namespace
