#include <cmath>

#include "player/character_fixture.hpp"

namespace {

using Color = eng::Color;

class SizeTest : public CharacterTest {
  protected:
    // A team-mate: it has every size rule, and no report goes to the manager.
    PlayerController& figure() { return create(Mode::Collectible); }
    static Color bodyColour(const PlayerController& player) {
        return player.skeleton->torsoSegment->meshes[1]->material()->color(eng::prop::kBaseColor);
    }
    static float skeletonHeight(const PlayerController& player) {
        return player.skeleton->torsoLengthAdjustment;
    }
    static float colliderXZ(const PlayerController& player) {
        return player.mainCollider->localScale().x;
    }
};

TEST_F(SizeTest, HeightClampsAtItsBoundsAndTweensToTheLogicalValue) {
    PlayerController& p = figure();
    p.ChangeHeight(9);
    seconds(0.5);
    p.ChangeHeight(12);
    EXPECT_EQ(p.currentHeight, 10);  // the logical value is the target at once
    EXPECT_LT(skeletonHeight(p), 10);
    seconds(0.3);
    EXPECT_FLOAT_EQ(skeletonHeight(p), 10);

    // Already at the bound: no flash, no tween, but the counter still refreshes.
    p.metaCounterContainer->setActive(true);
    p.metaCounterText->text = "stale";
    Color before = bodyColour(p);
    p.ChangeHeight(12);
    EXPECT_EQ(bodyColour(p), before);
    EXPECT_EQ(p.metaCounterText->text, "66");  // floor(10 / 0.15)

    p.ChangeHeight(-5);
    EXPECT_EQ(p.currentHeight, -0.25f);
    seconds(1);
    EXPECT_FALSE(p.isDead);  // height never kills
}

TEST_F(SizeTest, GrowingFlashesThePowerUpColoursAndShrinkingTheDamageColours) {
    PlayerController& p = figure();
    p.ChangeHeight(1);
    EXPECT_EQ(bodyColour(p), p.powerupBaseColor);
    seconds(0.5);
    EXPECT_EQ(bodyColour(p), p.defaultBaseColor);
    p.ChangeWidth(0.1f);
    EXPECT_EQ(bodyColour(p), p.damageBaseColor);
    seconds(0.5);
    // Under the shield a width change does not flash; a height change still does.
    p.boosterShieldEnabled = true;
    p.ChangeWidth(0.3f);
    EXPECT_EQ(bodyColour(p), p.defaultBaseColor);
    p.ChangeHeight(0.5f);
    EXPECT_EQ(bodyColour(p), p.damageBaseColor);
}

TEST_F(SizeTest, RunningOutOfWidthKillsOnceAndAGainDoesNotSaveIt) {
    PlayerController& p = figure();
    p.ChangeWidth(-0.1f);
    EXPECT_EQ(p.currentWidth, 0);
    seconds(0.2);
    p.ChangeWidth(0.5f);  // a "+" gate inside the 0.35 s
    seconds(0.1);
    EXPECT_FALSE(p.isDead);
    seconds(0.1);
    EXPECT_TRUE(p.isDead);
    EXPECT_FALSE(p.mainCollider->activeSelf());
    EXPECT_TRUE(p.skeleton->isDisabled);
    // Width 0 and below again: clamps to the bound, flashes the growth colours (the new
    // width is not smaller), schedules another death that is ignored.
    PlayerController& q = figure();
    q.ChangeWidth(0);
    seconds(0.5);
    ASSERT_TRUE(q.isDead);
    q.isDead = false;  // as if revived without the width coming back
    q.ChangeWidth(-0.1f);
    EXPECT_EQ(q.currentWidth, 0);
    EXPECT_EQ(bodyColour(q), q.powerupBaseColor);
}

TEST_F(SizeTest, WidthSetsTheBodyColliderAndIgnoresTheSameValue) {
    PlayerController& p = figure();
    p.ChangeWidth(1.5f);
    EXPECT_EQ(p.currentWidth, 1);
    EXPECT_FLOAT_EQ(colliderXZ(p), 1.7f);
    seconds(0.5);
    // Growth at the maximum still flashes.
    p.ChangeWidth(1.5f);
    EXPECT_EQ(bodyColour(p), p.powerupBaseColor);
    seconds(0.5);
    p.ChangeWidth(1);  // the same value: nothing at all
    EXPECT_EQ(bodyColour(p), p.defaultBaseColor);
    p.ChangeWidth(0.5f);
    EXPECT_FLOAT_EQ(colliderXZ(p), 1.35f);
}

TEST_F(SizeTest, EndRunAndTorsoCutChangeTheHeightTweensTiming) {
    struct Case {
        const char* name;
        bool endRun, cut;
        float seconds;
        eng::Ease ease;
    };
    for (Case c : {Case{"plain", false, false, 0.25f, eng::Ease::InOutQuad},
                   Case{"end run", true, false, 0.1f, eng::Ease::Linear},
                   Case{"torso cut", false, true, 0.25f, eng::Ease::InQuad}}) {
        PlayerController& p = figure();
        if (c.endRun) p.playerState = State::EndRun;
        if (c.cut) {
            p.heightChangedDueToBrokenTorso = true;
            p.skeleton->isBackBroken = true;
        }
        p.ChangeHeight(1);
        // A quarter of the way through, the value follows the case's ease.
        int quarter = static_cast<int>(std::lround(c.seconds * 60 / 4));
        seconds(quarter / 60.0);
        float t = static_cast<float>(quarter) / 60 / c.seconds;
        EXPECT_NEAR(skeletonHeight(p), eng::evaluate(c.ease, t), 0.03f) << c.name;
        seconds(c.seconds);
        EXPECT_FLOAT_EQ(skeletonHeight(p), 1) << c.name;
        EXPECT_FALSE(p.heightChangedDueToBrokenTorso) << c.name;
        EXPECT_FALSE(p.skeleton->isBackBroken) << c.name;  // healed only by the cut's drop
    }
}

TEST_F(SizeTest, SetWidthHeightShowsAtOnceWithoutAFlash) {
    PlayerController& p = figure();
    Color before = bodyColour(p);
    p.SetWidthHeight(-3, 20);  // not clamped either
    EXPECT_EQ(p.currentWidth, -3);
    EXPECT_EQ(p.currentHeight, 20);
    EXPECT_EQ(skeletonHeight(p), 20);
    EXPECT_EQ(bodyColour(p), before);
}

TEST_F(SizeTest, SizeAnswersTheMetaUnitsAndTheHealthLevel) {
    struct Case {
        float width, height;
        int units;
        float health;
    };
    PlayerController& p = figure();
    for (Case c :
         {Case{0.16f, 0, 1, 0.0364f}, Case{0.155f, 0, 0, 0.0360f}, Case{0.15f, 0.3f, 2, 0.0622f},
          Case{0.1f, -0.25f, 0, 0.0089f}, Case{1, 10, 151, 1}}) {
        p.SetWidthHeight(c.width, c.height);
        EXPECT_EQ(p.GetMetaSizeUnitCount(), c.units) << c.width << " " << c.height;
        EXPECT_EQ(p.metaSizeUnitsCount, c.units);
        EXPECT_NEAR(p.GetNormalizedHealthLevel(), c.health, 1e-3f) << c.width << " " << c.height;
    }
}

TEST_F(SizeTest, UpgradeEffectRestartsAndHidesAfterFourSeconds) {
    PlayerController& p = figure();
    p.ShowUpgradeFx(1);
    eng::Node& taller = *p.upgradeFx[1];
    EXPECT_TRUE(taller.activeSelf());
    EXPECT_FALSE(p.upgradeFx[0]->activeSelf());
    seconds(3);
    p.ShowUpgradeFx(1);  // again: the four seconds start over
    seconds(3);
    EXPECT_TRUE(taller.activeSelf());
    seconds(1.1);
    EXPECT_FALSE(taller.activeSelf());
    p.ShowUpgradeFx(7);  // not an upgrade type
    for (auto& fx : p.upgradeFx)
        EXPECT_FALSE(fx->activeSelf());
}

}  // namespace
