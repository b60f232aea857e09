// The end of a level pays: gems counted in the end run and multiplied, the boss bonus by
// the runner's width, pinata gems, and the early skip after enough boss kills.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/label.hpp"
#include "game_fixture.hpp"
#include "player/player_controller.hpp"

namespace {

using GameState = GameManager::GameState;
using EndSequenceType = LevelController::EndSequenceType;

class BonusCounting : public GameTest {
  protected:
    void SetUp() override {
        bootToStart();
        // The wins follow straight on: no interstitial is due before them in these cases.
        gm().ads.interstitialAdFrequency = 1e6f;
        gm().OnPlayerTappedStart();
        frames(2);
        gm().cast.player->ChangeSpeed(0);  // the shipped track's own gems stay out of the count
        frames(30);
    }
    // The end run of a staircase level, with `gems` gems hit on it.
    void runTheEndWith(int gems) {
        gm().OnPlayerStartingEndSequenceRun();
        for (int i = 0; i < gems; ++i)
            gm().OnGemHit(gm().cast.player->node().position());
    }
    int bonusAwards() {
        std::vector<std::string> sounds = engine->audio().drainStarted();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), "BonusAward"));
    }
    std::string text(const eng::Ref<eng::Label>& label) { return label->text; }
};

TEST_F(BonusCounting, TheEndRunsGemsAreMultipliedAndCountedIntoTheWallet) {
    struct Case {
        float multiplier;
        int gems;
        int bonus;
    };
    for (Case c : {Case{2.5f, 10, 15}, Case{3, 12, 24}, Case{2.1f, 30, 33}, Case{1, 10, 0},
                   Case{0.5f, 10, 0}}) {
        SCOPED_TRACE(std::to_string(c.multiplier) + " x " + std::to_string(c.gems));
        const int before = gm().wallet.currentGemCount;
        runTheEndWith(c.gems);
        EXPECT_EQ(gm().wallet.currentGemCount, before + c.gems);
        bonusAwards();
        gm().GiveEndSequnceBonusPoints({c.multiplier, 0, 0});
        EXPECT_TRUE(gm().bonus.bonusControlsContainer->activeInHierarchy());
        EXPECT_FALSE(gm().bonus.bossBonusControlsContainer->activeInHierarchy());
        EXPECT_EQ(text(gm().bonus.standardBonusText), "x 0");
        seconds(0.75);
        if (c.bonus > 0) {
            EXPECT_NE(text(gm().bonus.standardBonusText), "x 0");
        }
        seconds(1);
        EXPECT_EQ(text(gm().bonus.standardBonusText), "x " + std::to_string(c.bonus));
        EXPECT_EQ(gm().wallet.currentGemCount, before + c.gems + c.bonus);
        EXPECT_EQ(gm().bonus.earnedBonusTotal, c.bonus);
        EXPECT_EQ(bonusAwards() > 0, c.bonus > 0);
        // A second after the count the level is won with the gems stored.
        seconds(1.5);
        EXPECT_EQ(gm().state, GameState::Complete);
        EXPECT_EQ(store.getInt("GemCount", 0), before + c.gems + c.bonus);
        gm().LoadLevel();
        gm().OnPlayerTappedStart();
        frames(2);
        gm().cast.player->ChangeSpeed(0);
    }
}

TEST_F(BonusCounting, ABossHitPaysTheRunnersWidthAfterTheStandardBonus) {
    gm().cast.player->ChangeWidth(0.42f);
    gm().OnPlayerHitBoss();
    const int before = gm().wallet.currentGemCount;
    gm().GiveEndSequnceBonusPoints();
    EXPECT_TRUE(gm().bonus.bossBonusControlsContainer->activeInHierarchy());
    EXPECT_EQ(text(gm().bonus.bossBonusText), "x 0");
    seconds(2.6);  // the standard count, then a second
    seconds(1.6);
    EXPECT_EQ(text(gm().bonus.bossBonusText), "x 42");
    EXPECT_EQ(gm().bonus.earnedBossHitTotal, 42);
    EXPECT_EQ(gm().wallet.currentGemCount, before + 42);
    seconds(1.2);
    EXPECT_EQ(gm().state, GameState::Complete);
}

TEST_F(BonusCounting, TeamRewardsArePaidAsTheEndSequenceEarnedThem) {
    gm().currentLevel->endSequenceType = EndSequenceType::TeamCollection;
    gm().OnPlayerHitBoss();
    const int before = gm().wallet.currentGemCount;
    gm().GiveEndSequnceBonusPoints({1, 30, 50});
    seconds(5);
    EXPECT_EQ(gm().bonus.earnedBonusTotal, 30);
    EXPECT_EQ(gm().bonus.earnedBossHitTotal, 50);
    EXPECT_EQ(gm().wallet.currentGemCount, before + 80);
}

TEST_F(BonusCounting, PinataGemsArePaidPerHitAndTheBonusAddsNothingMore) {
    gm().currentLevel->endSequenceType = EndSequenceType::Pinata;
    const int before = gm().wallet.currentGemCount;
    gm().OnPinataHit(20);
    gm().OnPinataHit(-5);  // a bad count takes nothing away
    EXPECT_EQ(gm().wallet.currentGemCount, before + 20);
    // The run of a pinata level does not count its gems for a multiplier.
    runTheEndWith(4);
    EXPECT_FALSE(gm().bonus.enableCountingBonusGemHits);
    gm().GiveEndSequnceBonusPoints({3, 0, 0});
    seconds(2);
    EXPECT_EQ(text(gm().bonus.standardBonusText), "x 0");
    EXPECT_EQ(gm().wallet.currentGemCount, before + 24);
}

TEST_F(BonusCounting, TheBonusIsPaidOnceWhateverCallsItAgain) {
    runTheEndWith(10);
    const int before = gm().wallet.currentGemCount;
    gm().GiveEndSequnceBonusPoints({2, 0, 0});
    seconds(0.5);
    gm().GiveEndSequnceBonusPoints({2, 0, 0});
    seconds(3);
    EXPECT_EQ(gm().wallet.currentGemCount, before + 10);
    EXPECT_EQ(gm().state, GameState::Complete);
    EXPECT_EQ(store.getInt("LevelSequenceCounter", 1), 2);
}

TEST_F(BonusCounting, TheEarlySkipComesFromTheThirdBossKillOnADevice) {
    gm().config.enableEarlySkipOnBossKill = false;
    EXPECT_FALSE(gm().AllowEarlySkipOnBossKill());
    EXPECT_EQ(store.getInt("BossKillCount", -1), -1);  // switched off: nothing counted
    gm().config.enableEarlySkipOnBossKill = true;
    std::vector<bool> answers;
    for (int kill = 0; kill < 4; ++kill)
        answers.push_back(gm().AllowEarlySkipOnBossKill());
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(store.getInt("BossKillCount", 0), 5);
}

}  // namespace
