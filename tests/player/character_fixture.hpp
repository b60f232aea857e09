#pragma once
// A world with the character template and a manager to set characters up with. The
// manager sits on a template node so that none of its boot hooks (which need the outside
// services) run; characters only read its settings and call its helpers.
#include <gtest/gtest.h>

#include "engine/anim/animation.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "player/character_template.hpp"
#include "player/player_controller.hpp"

class CharacterTest : public ::testing::Test {
  protected:
    using Mode = PlayerController::PlayerMode;
    using State = PlayerController::PlayerState;

    void SetUp() override {
        eng::Tweens::install(world);
        eng::Animation::install(world);
        eng::Physics::install(world);
        rig = loadRigContent(BONERUN_CONTENT_DIR, problems);
        prefab = &buildCharacterTemplate(world, rig, problems);
        manager = &world.createTemplateNode("GameManager").add<GameManager>();
    }

    PlayerController& spawn() {
        eng::Node& node = world.instantiate(*prefab);
        PlayerController* player = node.get<PlayerController>();
        EXPECT_NE(player, nullptr);
        return *player;
    }
    PlayerController& create(Mode mode) {
        PlayerController& player = spawn();
        EXPECT_TRUE(player.InitPlayer(manager, mode));
        return player;
    }

    // Frames of 1/60 s of real time.
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i)
            world.frame(1.0 / 60);
    }
    static int animationMode(const PlayerController& player) {
        return player.skeleton->anim->integer("mode");
    }
    static void setAnimationMode(PlayerController& player, int mode) {
        player.skeleton->anim->setInteger("mode", mode);
    }

    eng::World world;
    content::Problems problems;
    RigContent rig;
    eng::Node* prefab = nullptr;
    GameManager* manager = nullptr;
};
