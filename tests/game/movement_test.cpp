#include <cmath>

#include "game_fixture.hpp"
#include "player/bone_segment_controller.hpp"
#include "player/player_controller.hpp"

class Running : public GameTest {
  protected:
    void SetUp() override {
        bootToStart();
        gm().OnPlayerTappedStart();
        frames(40);  // up to speed
    }
    PlayerController& player() { return *gm().cast.player.get(); }
    float yaw() {
        eng::Vec3 f = player().yRotation->forward();
        return std::atan2(f.x, f.z) * 57.2957795f;
    }
    eng::Pointer& pointer() { return engine->world().pointer(); }
};

TEST_F(Running, AFingerTurnsTheHeadingOneDegreePerPixelAtMostFifteenPerFrame) {
    struct Case {
        float pixels, turn;
    };
    for (Case c : {Case{100, 15}, Case{-7, -7}, Case{3, 3}}) {
        player().yRotation->setLocalRotation(eng::math::identity());
        pointer().press({500, 400});
        frames(1);
        pointer().move({500 + c.pixels, 400});
        frames(1);
        // The turn, then this frame's tenth of the way back towards straight ahead.
        eng::Quat expected =
            eng::math::nlerp(eng::math::euler(0, c.turn, 0), eng::math::identity(), 0.1f);
        eng::Vec3 f = expected * eng::math::kForward;
        EXPECT_NEAR(yaw(), std::atan2(f.x, f.z) * 57.2957795f, 1e-3) << c.pixels;
        pointer().release({500 + c.pixels, 400});
        frames(1);
        gm().cast.player->SetPlayerState(PlayerController::PlayerState::Run);
    }
}

TEST_F(Running, AHeldFingerLetsTheHeadingDecayTowardsStraightAhead) {
    pointer().press({500, 400});
    frames(1);
    player().yRotation->setLocalRotation(eng::math::euler(0, 15, 0));
    float x0 = player().node().position().x;
    frames(10);
    EXPECT_NEAR(yaw(), 15 * std::pow(0.9f, 10), 0.2f);
    EXPECT_GT(player().node().position().x, x0);  // drifting right meanwhile
}

TEST_F(Running, TheTrackWidthHoldsTheRunnerWhileItRunsOn) {
    pointer().press({500, 400});
    frames(1);
    float z0 = player().node().position().z;
    for (int i = 0; i < 120; ++i) {
        pointer().move({500.0f + 4 * (i + 1), 400});  // a steady push to the right
        frames(1);
        ASSERT_LE(player().node().position().x, 2.5f + 1e-4f);
    }
    EXPECT_FLOAT_EQ(player().node().position().x, 2.5f);
    EXPECT_GT(player().node().position().z, z0 + 2);
}

TEST_F(Running, TheRunnerKeepsToTheTrackSurface) {
    float z0 = player().node().position().z;
    seconds(2);
    eng::Vec3 p = player().node().position();
    EXPECT_GT(p.z, z0 + 5);      // running at the run speed
    EXPECT_NEAR(p.y, 0, 0.06f);  // the first level is flat: on the surface, not sinking
}

TEST_F(Running, TheFiguresLegsSwingWhileItRuns) {
    // The segments ending at the two ankles: their far ends are the feet.
    std::vector<BoneSegmentController*> shins;
    for (auto& segment : player().skeleton->boneSegments)
        if (segment && segment->referenceTarget &&
            segment->referenceTarget->name().rfind("ankle", 0) == 0)
            shins.push_back(segment.get());
    ASSERT_EQ(shins.size(), 2u);
    auto stride = [&] {
        return shins[0]->targetSphereContainer->position().z -
               shins[1]->targetSphereContainer->position().z;
    };
    float least = 1e9f, most = -1e9f;
    for (int i = 0; i < 36; ++i) {  // one cycle of the run clip
        frames(1);
        least = std::min(least, stride());
        most = std::max(most, stride());
    }
    // Each foot in turn ahead of the other by a good step.
    EXPECT_LT(least, -0.2f);
    EXPECT_GT(most, 0.2f);
}
