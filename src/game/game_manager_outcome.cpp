// How a level is decided and what follows: the optional interstitial before the outcome,
// the reports to the publisher, the complete and fail panels that follow its answer, their
// offers (revive, skip, bonus level) and the routes on to the next level, and the bonus gems
// counted at the end of a level.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "end_sequence/mini_game_controller.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "game/stored_values.hpp"
#include "platform/services.hpp"
#include "player/dropped_head_controller.hpp"
#include "services/in_app_review_controller.hpp"
#include "shop/skin_progression_controller.hpp"
#include "ui/rv_decline_button_controller.hpp"
#include "ui/ui_level_progression_controller.hpp"

namespace {

using EndSequenceType = LevelController::EndSequenceType;

constexpr float kBonusCountDuration = 1.5f;
// The tap on the multiply button shows this long before the video covers it.
constexpr float kMultiplyWinningsVideoDelay = 0.25f;

void showDeclineButton(const eng::Ref<RvDeclineButtonController>& button, bool rvAvailable) {
    RvDeclineButtonController* decline = button.get();
    if (!decline) return;
    decline->node().setActive(true);
    decline->ShowButton(rvAvailable);
}

// The panel's own image is its background: it fades in over the level behind it.
void fadeInPanelBackground(GameManager& gm, const eng::Ref<eng::Node>& panel) {
    eng::Node* node = panel.get();
    eng::Image* background = node ? node->get<eng::Image>() : nullptr;
    eng::Tweens* tweens = gm.world().system<eng::Tweens>();
    if (!background || !tweens) return;
    tweens->killTarget(*background);
    background->setAlpha(0);
    eng::alphaTween(*tweens, *background, gm.ui.panelBackgroundOpacity,
                    gm.ui.panelBackgroundFadeDuration)
        .ease(eng::Ease::InOutQuad);
}

// The bonus position is next only when the saved progress has moved past the level just
// played (a win or a skip). After a loss it still points at the lost level, so a paid
// "Bonus_Level" would load the lost level again and a declined one would step onto the
// bonus: after a loss the bonus waits until the level is won.
bool bonusLevelIsNext(GameManager& gm) {
    const int saved = stored::read(gm.store(), keys::LevelSequenceCounter);
    return saved > gm.catalogue.levelSequenceCounter && gm.IsNextLevelBonusLevel();
}

bool levelPlaysMeta(const GameManager& gm) {
    const LevelController* level = gm.currentLevel.get();
    return level && level->levelType == GameManager::LevelType::Default && gm.config.enableMetaGame;
}

}  // namespace

// ---- the interstitial before the outcome ----

void GameManager::ShowInterstitialBeforeWin(InterstitialBeforeEventType eventType) {
    ads.interstitialBeforeEventType = eventType;
    if (!InterstitialAllowedNow()) {
        ResumeAfterInterstitialBeforeWin();
        return;
    }
    world().clock().setTimeScale(0);
    ads.currentlyShowingInterstitialBeforeWin = true;
    ShowInterstitial();
}

void GameManager::ResumeAfterInterstitialBeforeWin() {
    switch (ads.interstitialBeforeEventType) {
        case InterstitialBeforeEventType::FailByWidth:
            OnPlayerDied(PlayerController::PlayerDiedReason::MinimumWidthReached);
            break;
        case InterstitialBeforeEventType::FailByFall:
            OnPlayerDied(PlayerController::PlayerDiedReason::FellOffEndSequence);
            break;
        case InterstitialBeforeEventType::Won:
            OnPlayerWon();
            break;
        case InterstitialBeforeEventType::BonusLevelWon: {
            eng::CallbackRef<GameManager> self(*this);
            if (auto* tweens = world().system<eng::Tweens>())
                tweens
                    ->after(2,
                            [self] {
                                if (GameManager* gm = self.get()) gm->OnPlayerWon();
                            })
                    .owner(eng::ObjectRef(this));
            PlaySound(GameSound::Celebrate);
            break;
        }
    }
}

void GameManager::FinishLevelAtFinishLine() {
    PlaySound(GameSound::ConfettiShot);
    if (PlayerController* p = cast.player.get())
        p->SetPlayerState(PlayerController::PlayerState::Dance);
    eng::CallbackRef<GameManager> self(*this);
    if (auto* tweens = world().system<eng::Tweens>())
        tweens
            ->after(kFinishLineCelebration,
                    [self] {
                        GameManager* gm = self.get();
                        if (!gm) return;
                        if (gm->ads.enableInterstitialBeforeWin)
                            gm->ShowInterstitialBeforeWin(InterstitialBeforeEventType::Won);
                        else
                            gm->OnPlayerWon();
                    })
            .owner(eng::ObjectRef(this));
}

// ---- the report and the panels ----

namespace {

// A level is decided while it is played, once until the publisher has answered.
bool mayDecideLevel(GameManager& gm, const char* what) {
    const bool pending = gm.outcomeReportPending && gm.outcomeReportedForLevel == gm.currentLevel;
    if (gm.state == GameManager::GameState::InPlay && !pending) return true;
    gm.WriteToDebugText(std::string(what) + " ignored: the level is already decided");
    return false;
}

// The publisher's answer for the report just sent; a second answer, or one for a level
// that has gone, is dropped.
std::function<void()> onceForThisReport(GameManager& gm, void (GameManager::*then)()) {
    gm.outcomeReportPending = true;
    gm.outcomeReportedForLevel = gm.currentLevel;
    eng::Ref<GameManager> self(gm);
    eng::Ref<LevelController> level = gm.currentLevel;
    return [self, level, then] {
        GameManager* m = self.get();
        if (!m) return;
        if (!m->outcomeReportPending || !(m->outcomeReportedForLevel == level) ||
            !(m->currentLevel == level)) {
            m->WriteToDebugText("publisher answer ignored: no report is waiting for it");
            return;
        }
        m->outcomeReportPending = false;
        (m->*then)();
    };
}

}  // namespace

void GameManager::OnPlayerWon() {
    if (!mayDecideLevel(*this, "OnPlayerWon")) return;
    AdvanceSavedLevelProgress(false);
    services().publisher().levelCompleted(
        catalogue.currentUserFacingLevelNumber,
        onceForThisReport(*this, &GameManager::PublisherPlayerWonComplete), eng::ObjectRef(this));
}

void GameManager::ShowStoreReview() {
    AndroidInAppReviewController* rater = ui.androidInAppRater.get();
    for (int level : catalogue.levelsToRequestStoreReview) {
        if (level != catalogue.currentUserFacingLevelNumber) continue;
        if (!rater) {
            WriteToDebugText("store review wanted but the game has no review component");
            return;
        }
        rater->RequestReviews();
    }
}

void GameManager::PublisherPlayerWonComplete() {
    ShowStoreReview();
    state = GameState::Complete;
    show(ui.panelComplete, true);
    fadeInPanelBackground(*this, ui.panelComplete);
    // The meter reports when it is done; without one the panel goes on at once.
    if (SkinProgressionController* meter = ui.skinProgression.get())
        meter->StartProgressionDisplay();
    else
        OnSkinProgressionAnimationComplete(true);
}

void GameManager::OnSkinProgressionAnimationComplete(bool showMiniGame) {
    show(ui.miniGameControlsContainer, showMiniGame);
    if (!showMiniGame) return;
    // Asked once, as the offer opens.
    const bool video = RewardedVideoAvailable();
    show(ui.getWinningsMultipledButton, video);
    MiniGameController* slider = ui.miniGame.get();
    if (slider) slider->node().setActive(video);
    showDeclineButton(ui.declineWinningsMultipliedButton, video);
    if (video && slider)
        slider->StartSlider(wallet.currentGemCount - wallet.gemCountAtStartOfLevel);
}

void GameManager::leaveCompleteScreen() {
    if (MiniGameController* slider = ui.miniGame.get()) slider->StopSlider();
    if (SkinProgressionController* meter = ui.skinProgression.get())
        meter->StopProgressionDisplay();
}

void GameManager::OnMinigameSegmentChanged(const MiniGameSegment&) {
    PlaySound(GameSound::MiniGameDing);
}

void GameManager::OnPlayerDied(PlayerController::PlayerDiedReason) {
    // Nothing is advanced or stored for a loss.
    if (!mayDecideLevel(*this, "OnPlayerDied")) return;
    services().publisher().levelFailed(
        catalogue.currentUserFacingLevelNumber,
        onceForThisReport(*this, &GameManager::PublisherPlayerDiedComplete), eng::ObjectRef(this));
}

void GameManager::PublisherPlayerDiedComplete() {
    state = GameState::Complete;
    show(ui.panelFail, true);
    // Asked once, as the panel opens.
    const bool video = RewardedVideoAvailable();
    show(ui.skipLevelButton, video);
    show(ui.reviveButton, video);
    showDeclineButton(ui.declineSkipLevelButton, video);
    fadeInPanelBackground(*this, ui.panelFail);
}

void GameManager::OnPlayerSkeletonHeightChanged() {
    if (LevelController* level = currentLevel.get()) level->OnPlayerSkeletonHeightChanged();
}

// ---- the offers' answers and the routes on ----

void GameManager::PublisherPlayerWonCompleteOnSkipRV() {
    // Only from the fail panel: a second answer comes after the next level has loaded.
    if (state != GameState::Complete) return;
    AdvanceSavedLevelProgress(false);
    if (IsNextLevelBonusLevel()) {
        if (RewardedVideoAvailable()) {
            ShowBonusLevelPrompt();
            return;
        }
        AdvanceSavedLevelProgress(true);
    }
    LoadLevel();
}

void GameManager::RouteAfterWinnings() {
    if (state != GameState::Complete) return;
    const LevelController* level = currentLevel.get();
    if (levelPlaysMeta(*this) && (level->levelCompleteForMetaGame || config.allLevelsPlayMeta)) {
        StartMetaGameOrNextLevel();
        return;
    }
    if (offerOrPassBonusLevel()) return;
    LoadLevel();
}

void GameManager::ShowBonusLevelPrompt() {
    show(ui.panelComplete, false);
    show(ui.panelFail, false);
    // The picture of the bonus level on offer; a type without one keeps the panel's own.
    const UiLevelProgressionController* bar = catalogue.levelProgressBar.get();
    const auto* look = bar ? bar->GetLevelTypeProperties(GetNextLevelType()) : nullptr;
    if (eng::Image* image = ui.bonusLevelPromptImage.get())
        if (look && !look->bonusLevelPromptImage.empty())
            image->sprite = look->bonusLevelPromptImage;
    leaveCompleteScreen();
    show(ui.panelBonusLevelPrompt, true);
    if (eng::Node* panel = ui.panelBonusLevelPrompt.get())
        if (eng::Image* background = panel->get<eng::Image>()) {
            if (auto* tweens = world().system<eng::Tweens>()) tweens->killTarget(*background);
            background->color = eng::Color{0, 0, 0, ui.panelBackgroundOpacity};
        }
    showDeclineButton(ui.declineBonusLevelButton, true);
}

void GameManager::ShowInterstitialAd() {
    const LevelController* level = currentLevel.get();
    const PlayerController* p = cast.player.get();
    const bool endRun = p && p->playerState == PlayerController::PlayerState::EndRun;
    if (levelPlaysMeta(*this) &&
        (level->levelCompleteForMetaGame || (config.allLevelsPlayMeta && endRun))) {
        ads.startMetaAfterInterstitial = true;
    } else if (offerOrPassBonusLevel()) {
        return;
    }
    // Its completion goes on where this router would have.
    if (showPostLevelInterstitial()) return;
    if (ads.startMetaAfterInterstitial)
        StartMetaGameOrNextLevel();
    else
        LoadLevel();
}

bool GameManager::offerOrPassBonusLevel() {
    if (!bonusLevelIsNext(*this)) return false;
    if (RewardedVideoAvailable()) {
        ShowBonusLevelPrompt();
        return true;
    }
    AdvanceSavedLevelProgress(true);
    return false;
}

bool GameManager::showPostLevelInterstitial() {
    if (!InterstitialAllowedNow()) return false;
    world().clock().setTimeScale(0);
    ads.currentlyShowingMidLevelAd = false;
    ads.currentlyShowingNoTouchAd = false;
    ads.currentlyShowingInterstitialBeforeWin = false;
    ShowInterstitial();
    return true;
}

void GameManager::ShowPostMetaInterstitialAd() {
    if (offerOrPassBonusLevel()) return;
    if (showPostLevelInterstitial()) return;
    LoadLevel();
}

void GameManager::SavePlayerSizeForNextLevel(float height, float width) {
    if (!std::isfinite(height) || !std::isfinite(width)) {
        WriteToDebugText("SavePlayerSizeForNextLevel ignored: the size is not a number");
        return;
    }
    cast.useSavedPlayerSizeForNextLevel = true;
    cast.savedPlayerSize = {height, width};
}

void GameManager::ShowMetaItemsCompletePanel() {
    if (mode == GameMode::Meta) show(ui.panelMetaItemsComplete, true);
}

// ---- the panels' buttons ----

namespace {

// The panels' offers act only while a panel is up and no video is in flight, so a second
// tap cannot ask for a second video or route twice.
bool offerMayAct(GameManager& gm) {
    return gm.state == GameManager::GameState::Complete && !gm.ads.watchRVButtonInProgress;
}

}  // namespace

void GameManager::OnPlayerTappedMultiplyWinningsButton() {
    PlaySound(GameSound::UITap);
    if (!offerMayAct(*this)) return;
    // The arrow stops on the offer taken. The tap shows a moment before the video covers
    // it; meanwhile further taps are ignored.
    leaveCompleteScreen();
    ads.watchRVButtonInProgress = true;
    eng::CallbackRef<GameManager> self(*this);
    if (auto* tweens = world().system<eng::Tweens>())
        tweens
            ->after(kMultiplyWinningsVideoDelay,
                    [self] {
                        if (GameManager* gm = self.get())
                            gm->ShowRewardedVideo("End_Level_Winnings");
                    })
            .owner(eng::ObjectRef(this));
}

void GameManager::OnPlayerTappedDoNotMultiplyWinningsButton() {
    PlaySound(GameSound::UITap);
    if (!offerMayAct(*this)) return;
    leaveCompleteScreen();
    ShowInterstitialAd();
}

void GameManager::OnPlayerTappedCloseMiniGame() {
    PlaySound(GameSound::UITap);
    if (!offerMayAct(*this)) return;
    leaveCompleteScreen();
    ShowInterstitialAd();
}

void GameManager::OnPlayerTappedSkipLevelButton() {
    PlaySound(GameSound::UITap);
    if (!offerMayAct(*this)) return;
    ShowRewardedVideo("Skip_Level");
}

void GameManager::OnPlayerTappedDoNotSkipLevelButton() {
    PlaySound(GameSound::UITap);
    if (!offerMayAct(*this)) return;
    ShowInterstitialAd();
}

void GameManager::OnPlayerTappedReviveButton() {
    PlaySound(GameSound::UITap);
    if (!offerMayAct(*this)) return;
    ShowRewardedVideo("Revive");
}

void GameManager::OnPlayerTappedRevivePanel() {
    PlaySound(GameSound::UITap);
    // Only a paid revive opens the panel.
    if (!ui.panelRevive || !ui.panelRevive->activeSelf()) return;
    show(ui.panelRevive, false);
    state = GameState::InPlay;
    if (DroppedHeadController* head = pools.droppedHead.get()) head->node().setActive(false);
    if (PlayerController* p = cast.player.get()) {
        p->node().setActive(true);
        p->Revive();
    }
}

void GameManager::OnPlayerTappedPlayBonusLevel() {
    PlaySound(GameSound::UITap);
    if (!offerMayAct(*this)) return;
    ShowRewardedVideo("Bonus_Level");
}

void GameManager::OnPlayerTappedDoNotPlayBonusLevel() {
    PlaySound(GameSound::UITap);
    if (!offerMayAct(*this)) return;
    if (IsNextLevelBonusLevel()) AdvanceSavedLevelProgress(true);
    if (mode == GameMode::Meta)
        ShowPostMetaInterstitialAd();
    else
        ShowInterstitialAd();
}

void GameManager::OnPlayerTappedMetaItemsCompleteOkButton() {
    PlaySound(GameSound::UITap);
    show(ui.panelMetaItemsComplete, false);
}

// ---- gems at the end of the level ----

void GameManager::OnPinataHit(int addCount) {
    if (addCount <= 0) {
        WriteToDebugText("OnPinataHit ignored: " + std::to_string(addCount) + " gems");
        return;
    }
    UpdateGemCount(stored::add(wallet.currentGemCount, addCount));
}

void GameManager::OnPlayerStartingEndSequenceRun() {
    const LevelController* level = currentLevel.get();
    if (!level || level->endSequenceType != EndSequenceType::Default) return;
    if (ads.enableMidLevelAds && ads.preventMidLevelAdsDuringEndSequence)
        ads.temporarilyPreventMidLevelAds = true;
    bonus.enableCountingBonusGemHits = true;
    bonus.bonusGemHitCount = 0;
    wallet.preEndSequenceGemCount = wallet.currentGemCount;
}

void GameManager::OnPlayerHitBoss() {
    bonus.playerHitBoss = true;
}

bool GameManager::AllowEarlySkipOnBossKill() {
    if (!config.enableEarlySkipOnBossKill) return false;
    const int kills = stored::read(store(), keys::BossKillCount);
    if (kills < INT_MAX) store().setInt(keys::BossKillCount, kills + 1);
    return kills >= config.numBossKillsBeforeEarlySkip;
}

namespace {

// Gems as a whole count, never negative, and without overflowing the wallet.
int wholeGems(float value) {
    if (!(value > 0)) return 0;
    if (value >= static_cast<float>(INT_MAX / 2)) return INT_MAX / 2;
    return static_cast<int>(value);
}

// Counts `total` up on the label and the gem count over a second and a half, with a tick
// each time the number shown changes; `then` follows a second after the end.
void countBonus(GameManager& gm, const eng::Ref<eng::Label>& text, int total,
                std::function<void()> then) {
    eng::Ref<GameManager> self(gm);
    auto show = [self, text](int value) {
        GameManager* m = self.get();
        if (!m) return;
        eng::Label* label = text.get();
        const std::string shown = "x " + std::to_string(value);
        const bool changed = label && label->text != shown;
        if (label) label->text = shown;
        m->UpdateGemCount(stored::add(m->wallet.preEndSequenceGemCount, value));
        if (changed) {
            m->DoHaptic(platform::HapticType::Selection);
            m->PlaySound(GameManager::GameSound::BonusAward);
        }
    };
    eng::Tweens* tweens = gm.world().system<eng::Tweens>();
    if (!tweens) return;
    tweens
        ->value(0, static_cast<float>(total), kBonusCountDuration,
                [show](float v) { show(wholeGems(std::floor(v))); })
        .owner(eng::ObjectRef(gm))
        .onComplete([self, show, total, then] {
            show(total);
            if (GameManager* m = self.get())
                if (auto* t = m->world().system<eng::Tweens>())
                    t->after(1, then).owner(eng::ObjectRef(m));
        });
}

void winAfterBonus(GameManager& gm) {
    if (gm.ads.enableInterstitialBeforeWin)
        gm.ShowInterstitialBeforeWin(GameManager::InterstitialBeforeEventType::Won);
    else
        gm.OnPlayerWon();
}

}  // namespace

void GameManager::GiveEndSequnceBonusPoints() {
    // Nothing earned on an end sequence: the level pays as a multiplier of 1 with no team
    // rewards.
    GiveEndSequnceBonusPoints(BonusCounting::EndSequenceEarnings{});
}

void GameManager::GiveEndSequnceBonusPoints(const BonusCounting::EndSequenceEarnings& earned) {
    LevelController* level = currentLevel.get();
    if (!level || state != GameState::InPlay || bonus.bonusPaidForLevel == currentLevel) {
        WriteToDebugText("GiveEndSequnceBonusPoints ignored: no level in play, or paid already");
        return;
    }
    bonus.bonusPaidForLevel = currentLevel;
    bonus.endSequenceEarnings = earned;
    show(bonus.bonusControlsContainer, true);
    show(bonus.bossBonusControlsContainer, bonus.playerHitBoss);
    for (eng::Label* text : {bonus.standardBonusText.get(), bonus.bossBonusText.get()})
        if (text) text->text = "x 0";
    wallet.preEndSequenceGemCount = wallet.currentGemCount;

    int paid = 0;
    switch (level->endSequenceType) {
        case EndSequenceType::Pinata:
            paid = bonus.earnedBonusTotal;  // pinata gems were paid as they were hit
            break;
        case EndSequenceType::TeamCollection:
            paid = bonus.earnedBonusTotal = std::max(0, earned.teamCollectionGemReward);
            break;
        case EndSequenceType::Default: {
            // Multipliers are one-decimal steps ("X2.1"); their float products land a hair
            // under whole numbers (2.1 x 30 = 62.99998), which must still pay 63.
            const float multiplied =
                earned.earnedMultiplierValue * static_cast<float>(bonus.bonusGemHitCount);
            paid = bonus.earnedBonusTotal =
                std::max(0, wholeGems(std::floor(multiplied + 0.01f)) - bonus.bonusGemHitCount);
            break;
        }
    }
    eng::CallbackRef<GameManager> self(*this);
    countBonus(*this, bonus.standardBonusText, paid, [self] {
        if (GameManager* gm = self.get()) gm->GiveBossBonusPoints();
    });
}

void GameManager::GiveBossBonusPoints() {
    const LevelController* level = currentLevel.get();
    if (!bonus.playerHitBoss || !level) {
        winAfterBonus(*this);
        return;
    }
    wallet.preEndSequenceGemCount = wallet.currentGemCount;
    int paid = 0;
    switch (level->endSequenceType) {
        case EndSequenceType::Pinata:
            paid = bonus.earnedBossHitTotal;
            break;
        case EndSequenceType::TeamCollection:
            paid = bonus.earnedBossHitTotal =
                std::max(0, bonus.endSequenceEarnings.teamCollectionBossGemReward);
            break;
        case EndSequenceType::Default: {
            const PlayerController* p = cast.player.get();
            const float width = p ? p->currentWidth : 0;
            paid = bonus.earnedBossHitTotal =
                wholeGems(std::floor(width * config.bossBonusMultipler + 0.01f));
            break;
        }
    }
    eng::CallbackRef<GameManager> self(*this);
    countBonus(*this, bonus.bossBonusText, paid, [self] {
        if (GameManager* gm = self.get()) winAfterBonus(*gm);
    });
}
