// The town's kiosks in the whole game: stepping on a pad, tapping the prompt, what a video
// pays (or does not), the keep-size figure mirroring the runner and the keep-size claim
// carrying the size into the next level.
#include <string>
#include <vector>

#include "engine/gfx/camera.hpp"
#include "engine/gfx/rendering.hpp"
#include "engine/gfx/text_label.hpp"
#include "game/persistent_keys.hpp"
#include "game_fixture.hpp"
#include "meta/meta_block_section_controller.hpp"
#include "meta/meta_button_popup_controller.hpp"
#include "meta/meta_game_controller.hpp"
#include "meta/meta_rv_kiosk_controller.hpp"
#include "platform/simulated_ad_network.hpp"
#include "shop/shop_controller.hpp"

namespace {

using Kiosk = MetaRvKioskController;
using RvType = Kiosk::KioskRvType;
using platform::RewardedMode;

// Blocks in building order: the park has one kiosk, the street two.
constexpr int kPark = 0;
constexpr int kStreet = 1;

class TownKiosk : public GameTest {
  protected:
    // The runner lands straight in the block of that index; its kiosks open a moment later.
    void enterTown(int blockIndex) {
        store.setInt(keys::CurrentMetaBlockIndex, blockIndex);
        bootToStart();
        gm().StartMetaGame(false);
        seconds(MetaBlockSectionController::kKioskInitDelay +
                MetaBlockSectionController::kKioskScaleUpSeconds + 0.1);
        video(RewardedMode::Complete);
        services->events().drain();
    }
    MetaBlockSectionController& block() { return *gm().currentLevel->metaGame->activeBlock; }
    PlayerController& runner() { return *gm().cast.player; }
    Kiosk& kiosk(RvType type) {
        for (eng::Node* child : block().node().children())
            if (Kiosk* k = child->get<Kiosk>(); k && k->rvType == type) return *k;
        ADD_FAILURE() << "no kiosk of type " << static_cast<int>(type);
        return *block().node().children().front()->get<Kiosk>();
    }
    bool listed(const Kiosk& k) {
        for (const eng::Ref<Kiosk>& r : block().kiosks)
            if (r.get() == &k) return true;
        return false;
    }
    // The runner walks onto the pad (or off it, to the landing spot) and the contacts run.
    void stepOn(Kiosk& k) {
        runner().node().setPosition(k.node().position());
        frames(2);
    }
    void stepOff() {
        runner().node().setPosition(gm().currentLevel->metaGame->playerStartPosition->position());
        frames(2);
    }
    void video(RewardedMode mode, bool answered = true) {
        platform::AdBehaviour b;
        b.rewarded = mode;
        b.length = 0.5;
        b.autoClose = answered;
        b.loseCloseEvent = !answered;
        services->simulatedAds().setBehaviour(b);
    }
    // A finger down and up on the prompt card where the camera shows it.
    void tapCard(const Kiosk& k) {
        const auto* button = k.rvPromptUiContainer->getInChildren<MetaButtonPopupController>();
        ASSERT_NE(button, nullptr);
        eng::Camera* camera = engine->world().system<eng::Rendering>()->mainCamera();
        const eng::Vec3 p = camera->worldToScreenPoint(button->node().position());
        eng::Pointer& pointer = engine->world().pointer();
        pointer.press({p.x, p.y});
        frames(1);
        pointer.release({p.x, p.y});
        frames(1);
    }
    std::vector<std::string> videosAskedFor() {
        std::vector<std::string> out;
        for (const auto& e : services->events().drain())
            if (e["event"] == "showRewarded") out.push_back(e["placement"]);
        return out;
    }
};

TEST_F(TownKiosk, KiosksOpenAQuarterSecondAfterTheLanding) {
    store.setInt(keys::CurrentMetaBlockIndex, kStreet);
    bootToStart();
    Kiosk& keep = kiosk(RvType::KeepSizeOnNextLevel);
    EXPECT_FALSE(keep.footprint->activeSelf());  // hidden with the block behind the boss
    keep.OnPlayerEnteredTrigger(&runner());      // a runner reaching it during the level
    EXPECT_FALSE(keep.showingRvPromptUI);
    EXPECT_FALSE(gm().ads.activeMetaKiosk);
    gm().StartMetaGame(false);
    seconds(0.2);
    EXPECT_TRUE(block().kiosks.empty());
    seconds(0.1);
    ASSERT_EQ(block().kiosks.size(), 2u);
    EXPECT_TRUE(keep.footprint->activeSelf());
    EXPECT_LT(keep.node().localScale().x, 1);  // still growing
    seconds(0.3);
    EXPECT_FLOAT_EQ(keep.node().localScale().x, 1);
    EXPECT_EQ(keep.titleText->text, "保持!");
    EXPECT_TRUE(keep.keepSizeSubText->activeSelf());
    ASSERT_TRUE(keep.playerModel);
    EXPECT_EQ(keep.playerModel->playerMode, PlayerController::PlayerMode::MetaKiosk);
    EXPECT_EQ(keep.playerModel->playerState, PlayerController::PlayerState::Run);
    EXPECT_EQ(keep.playerModel->currentSpeed, 0);
}

TEST_F(TownKiosk, APaidVideoMakesTheRunnerTallerAndTheKioskGoes) {
    enterTown(kPark);
    Kiosk& taller = kiosk(RvType::GetTaller100);
    const float height = runner().currentHeight;
    const float width = runner().currentWidth;
    stepOn(taller);
    EXPECT_EQ(runner().metaActiveKiosk.get(), &taller);
    EXPECT_EQ(gm().ads.activeMetaKiosk.get(), &taller);
    EXPECT_TRUE(taller.showingRvPromptUI);
    EXPECT_EQ(taller.rvPromptBuildText->text, "变高: +10");
    EXPECT_EQ(taller.singleCountText->text, "+10");
    seconds(0.3);  // the prompt pops up
    tapCard(taller);
    EXPECT_EQ(videosAskedFor(), std::vector<std::string>{"MetaGetTaller_100"});
    seconds(0.5);  // the video plays, the game stands still
    EXPECT_EQ(runner().currentHeight, height);
    EXPECT_TRUE(listed(taller));
    seconds(2);
    EXPECT_FLOAT_EQ(runner().currentHeight, height + 10 * runner().metaCounterHeightUnit);
    EXPECT_FLOAT_EQ(runner().currentWidth, width);
    EXPECT_FALSE(listed(taller));
    EXPECT_FALSE(taller.node().activeSelf());  // shrunk away and hidden a second later
    EXPECT_EQ(taller.playerModel->currentHeight, 0);
    // Another tap where the card was asks for nothing.
    stepOff();
    stepOn(taller);
    EXPECT_FALSE(gm().ads.activeMetaKiosk);
}

TEST_F(TownKiosk, AVideoThatDoesNotPayLeavesTheKioskUsable) {
    struct Case {
        const char* name;
        RewardedMode mode;
        bool answered;
        double wait;
    };
    for (Case c : {Case{"closed early", RewardedMode::CloseEarly, true, 2},
                   Case{"failed", RewardedMode::Fail, true, 2},
                   Case{"no video", RewardedMode::NoFill, true, 2},
                   // The network never says the video closed: the game gives up on it.
                   Case{"unanswered", RewardedMode::Complete, false, 95}}) {
        SCOPED_TRACE(c.name);
        enterTown(kPark);
        Kiosk& taller = kiosk(RvType::GetTaller100);
        const float height = runner().currentHeight;
        stepOn(taller);
        seconds(0.3);
        video(c.mode, c.answered);
        tapCard(taller);
        seconds(c.wait);
        services->simulatedAds().closeAd();  // a close that comes after all answers nothing
        seconds(1);
        EXPECT_EQ(runner().currentHeight, height);
        EXPECT_TRUE(listed(taller));
        EXPECT_TRUE(taller.showingRvPromptUI);  // the prompt stays while the runner does
        EXPECT_EQ(gm().ads.activeMetaKiosk.get(), &taller);
        // The same kiosk still sells.
        video(RewardedMode::Complete);
        services->events().drain();
        tapCard(taller);
        EXPECT_EQ(videosAskedFor(), std::vector<std::string>{"MetaGetTaller_100"});
        seconds(1.5);
        EXPECT_FLOAT_EQ(runner().currentHeight, height + 10 * runner().metaCounterHeightUnit);
        TearDown();
    }
}

TEST_F(TownKiosk, LeavingThePadWithdrawsThePromptSoALateTapClaimsNothing) {
    enterTown(kPark);
    Kiosk& taller = kiosk(RvType::GetTaller100);
    const float height = runner().currentHeight;
    stepOn(taller);
    seconds(0.3);
    const auto* button = taller.rvPromptUiContainer->getInChildren<MetaButtonPopupController>();
    eng::Camera* camera = engine->world().system<eng::Rendering>()->mainCamera();
    const eng::Vec3 card = camera->worldToScreenPoint(button->node().position());
    stepOff();
    EXPECT_FALSE(runner().metaActiveKiosk);
    EXPECT_FALSE(gm().ads.activeMetaKiosk);
    EXPECT_FALSE(taller.showingRvPromptUI);
    seconds(0.3);
    EXPECT_FALSE(taller.rvPromptUiContainer->activeSelf());
    eng::Pointer& pointer = engine->world().pointer();
    pointer.press({card.x, card.y});
    frames(1);
    pointer.release({card.x, card.y});
    frames(1);
    EXPECT_TRUE(videosAskedFor().empty());
    // Nor does a kiosk answer that arrives once the runner has gone.
    gm().ads.rewardedVideoType = "MetaGetTaller_100";
    gm().RewardVideoFinalResponseEvent(true);
    seconds(1.5);
    EXPECT_EQ(runner().currentHeight, height);
    EXPECT_TRUE(listed(taller));
}

TEST_F(TownKiosk, TheKeepSizeFigureCopiesTheRunnerAndUsingTheOtherKioskRemovesOnlyIt) {
    enterTown(kStreet);
    Kiosk& wider = kiosk(RvType::GetWider100);
    Kiosk& keep = kiosk(RvType::KeepSizeOnNextLevel);
    PlayerController& figure = *keep.playerModel;
    EXPECT_EQ(figure.currentHeight, runner().currentHeight);
    EXPECT_EQ(figure.currentWidth, runner().currentWidth);
    EXPECT_EQ(figure.currentBodySkin->name, runner().currentBodySkin->name);
    // Growing as a ring would make it, then shrinking as a throw does.
    for (float change : {0.9f, -0.45f}) {
        runner().ChangeHeight(runner().currentHeight + change);
        EXPECT_EQ(figure.currentHeight, runner().currentHeight);
    }
    stepOn(wider);
    seconds(0.3);
    tapCard(wider);
    seconds(2.5);
    EXPECT_FLOAT_EQ(figure.currentWidth, runner().currentWidth);
    ASSERT_EQ(block().kiosks.size(), 1u);
    EXPECT_EQ(block().kiosks[0].get(), &keep);
    // The boost kiosk's own figure wore the shop's first skin and stood idle.
    EXPECT_EQ(wider.playerModel->currentBodySkin->name, gm().ui.shop->skins[0].name);
}

TEST_F(TownKiosk, KeepingTheSizeLeavesTheTownHalfASecondLaterAndTheNextLevelStartsAtIt) {
    enterTown(kStreet);
    runner().ChangeHeight(runner().currentHeight + 0.45f);
    const float height = runner().currentHeight;
    const float width = runner().currentWidth;
    Kiosk& keep = kiosk(RvType::KeepSizeOnNextLevel);
    stepOn(keep);
    EXPECT_EQ(keep.rvPromptBuildText->text, "保持大小下一关");
    seconds(0.3);
    tapCard(keep);
    EXPECT_EQ(videosAskedFor(), std::vector<std::string>{"MetaKeepSizeOnNextLevel"});
    // The video plays 0.5 s; the town closes half a second after its answer.
    for (int i = 0; i < 600 && !gm().cast.useSavedPlayerSizeForNextLevel; ++i)
        frames(1);
    ASSERT_TRUE(gm().cast.useSavedPlayerSizeForNextLevel);
    EXPECT_EQ(gm().cast.savedPlayerSize, eng::Vec2(height, width));
    seconds(0.4);
    EXPECT_TRUE(gm().ui.closeMetaGameButton->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(gm().ui.closeMetaGameButton->activeSelf());  // closed as by its button
    for (int i = 0; i < 1200 && gm().state != GameManager::GameState::WaitingForStart; ++i)
        frames(1);
    ASSERT_EQ(gm().state, GameManager::GameState::WaitingForStart);
    EXPECT_EQ(gm().mode, GameManager::GameMode::Main);
    EXPECT_FLOAT_EQ(runner().currentHeight, height);
    EXPECT_FLOAT_EQ(runner().currentWidth, width);
}

}  // namespace
