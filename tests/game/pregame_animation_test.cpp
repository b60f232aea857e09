#include "engine/gfx/camera.hpp"
#include "engine/ui/label.hpp"
#include "game/persistent_keys.hpp"
#include "game_fixture.hpp"
#include "player/camera_rig_controller.hpp"

using GameState = GameManager::GameState;
using Step = CastAndCamera::AnimationStep;

class PregameAnimation : public GameTest {
  protected:
    eng::Node& rigCamera() { return *gm().cast.camRig->camera.get(); }
    eng::Node& animationCamera() { return *gm().cast.animationCamera.get(); }
    bool shown(const eng::Ref<eng::Node>& node) { return node && node->activeInHierarchy(); }
    // A fresh install as far as the fly-over is concerned.
    void forgetFlyOver() { store.setInt(keys::PregrameAnimationComplete, 0); }
    void expectStartScreen() {
        EXPECT_EQ(gm().state, GameState::WaitingForStart);
        EXPECT_TRUE(gm().pregameAnimationComplete);
        EXPECT_EQ(store.getInt(keys::PregrameAnimationComplete, 0), 1);
        EXPECT_TRUE(shown(gm().ui.panelStart));
        EXPECT_TRUE(shown(gm().ui.panelHUD));
        EXPECT_TRUE(shown(gm().ui.publisherCrossPromo));
        EXPECT_TRUE(rigCamera().activeInHierarchy());
        EXPECT_FALSE(animationCamera().activeInHierarchy());
    }
};

TEST_F(PregameAnimation, FliesThroughItsWaypointsAndEndsOnTheStartScreen) {
    bootToStart();
    eng::World& world = engine->world();
    eng::Node& a = world.createNode("a");
    a.setPosition({0, 10, -20});
    eng::Node& b = world.createNode("b");
    b.setPosition({5, 8, -10});
    b.setEulerAngles({30, 90, 0});
    eng::Node& c = world.createNode("c");
    c.setPosition({0, 4, -6});
    c.setEulerAngles({0, -45, 0});
    Step first, turn, slide;
    turn.delay = 0.5f;
    turn.duration = 1;
    turn.animateRotation = true;
    turn.ease = turn.rotationEase = eng::Ease::Linear;
    slide.delay = 0.3f;
    slide.duration = 1;  // keeps the orientation of the step before
    slide.ease = eng::Ease::Linear;
    gm().cast.pregameAnimationSteps = {first, turn, slide};
    gm().cast.animationTransforms = {eng::Ref<eng::Node>(a), eng::Ref<eng::Node>(b),
                                     eng::Ref<eng::Node>(c)};
    forgetFlyOver();
    gm().state = GameState::LoadingLevel;
    gm().PlayPregameAnimation();

    // Step 0 is the starting pose, at once.
    eng::Node& camera = animationCamera();
    EXPECT_TRUE(camera.activeInHierarchy());
    EXPECT_FALSE(rigCamera().activeInHierarchy());
    EXPECT_EQ(engine->rendering().mainCamera(), camera.get<eng::Camera>());
    EXPECT_FALSE(shown(gm().ui.panelStart));
    EXPECT_NEAR(glm::distance(camera.position(), a.position()), 0, 1e-4f);

    seconds(0.4);  // inside the pause before step 1
    EXPECT_NEAR(glm::distance(camera.position(), a.position()), 0, 1e-4f);
    gm().OnPlayerTappedStart();  // nothing to tap while flying
    EXPECT_EQ(gm().state, GameState::LoadingLevel);

    seconds(1.2);  // step 1 done, resting before step 2
    EXPECT_NEAR(glm::distance(camera.position(), b.position()), 0, 1e-3f);
    EXPECT_NEAR(glm::abs(glm::dot(camera.rotation(), b.rotation())), 1, 1e-4f);
    EXPECT_EQ(store.getInt(keys::PregrameAnimationComplete, 0), 0);

    seconds(1.3);  // step 2 moves without turning, then the fly-over ends
    EXPECT_NEAR(glm::distance(camera.position(), c.position()), 0, 1e-3f);
    EXPECT_NEAR(glm::abs(glm::dot(camera.rotation(), b.rotation())), 1, 1e-4f);
    expectStartScreen();
}

TEST_F(PregameAnimation, RunsOnlyBeforeTheFirstDefaultEndSequenceOfAnInstall) {
    bootToStart();
    EXPECT_EQ(store.getInt(keys::PregrameAnimationComplete, 0), 1);  // the first load
    gm().cast.pregameAnimationSteps = {Step{}};                      // just the rig's pose

    // A Pinata level on a fresh install skips the fly-over and remembers it.
    forgetFlyOver();
    gm().config.forceDefaultEndSequencesToPinata = true;
    gm().LoadLevel();
    ASSERT_EQ(gm().currentLevel->endSequenceType, LevelController::EndSequenceType::Pinata);
    expectStartScreen();

    // So the Default level after it starts straight away.
    gm().config.forceDefaultEndSequencesToPinata = false;
    gm().LoadLevel();
    ASSERT_EQ(gm().currentLevel->endSequenceType, LevelController::EndSequenceType::Default);
    expectStartScreen();

    // Whereas a Default level on a fresh install flies first.
    forgetFlyOver();
    gm().LoadLevel();
    EXPECT_EQ(gm().state, GameState::LoadingLevel);
    EXPECT_TRUE(animationCamera().activeInHierarchy());
    EXPECT_FALSE(shown(gm().ui.panelStart));
    frames(2);
    expectStartScreen();
}

TEST_F(PregameAnimation, MoreStepsThanWaypointsSkipsAndSaysSo) {
    bootToStart({{"GameManager", {{"enableDebugText", true}}}});
    gm().ClearDebugText();
    // The first level's boss, end sequence and the rig's camera give four waypoints.
    gm().cast.pregameAnimationSteps.assign(6, Step{});
    forgetFlyOver();
    gm().LoadLevel();
    expectStartScreen();
    EXPECT_NE(
        gm().dev.debugText->text.find(
            "pregame fly-over skipped: 6 steps need as many camera waypoints, the level has 4"),
        std::string::npos)
        << gm().dev.debugText->text;
}

TEST_F(PregameAnimation, ALevelLoadCuttingItShortLeavesTheRigFilming) {
    bootToStart();
    eng::Node& far = engine->world().createNode("far");
    far.setPosition({0, 30, -40});
    gm().cast.pregameAnimationSteps.assign(6, Step{});
    gm().cast.animationTransforms = {eng::Ref<eng::Node>(far), gm().cast.camRig->camera};
    forgetFlyOver();
    gm().state = GameState::LoadingLevel;
    gm().PlayPregameAnimation();
    seconds(0.5);
    gm().aLevelHasBeenPlayed = true;  // so the reset stops every tween
    gm().LoadLevel();                 // six steps, four waypoints of its own: skipped
    EXPECT_EQ(engine->rendering().mainCamera(), rigCamera().get<eng::Camera>());
    expectStartScreen();
    seconds(1);
    expectStartScreen();
}
