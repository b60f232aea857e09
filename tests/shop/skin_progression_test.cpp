// The free-skin meter on the complete screen: which skin it fills, how far each win and
// the speed-up take it, and what a claim or a pass-over leaves behind.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "platform/simulated_ad_network.hpp"
#include "player/player_controller.hpp"
#include "shop/skin_progression_controller.hpp"
#include "shop_fixture.hpp"
#include "ui/rv_decline_button_controller.hpp"

namespace {

// The meter keeps its state in two store keys, CurrentProgressAmount and ProgressSkin, and reads
// them when a display starts. Tests therefore seed them after booting and before
// StartProgressionDisplay.
class SkinMeter : public ShopTest {
  protected:
    SkinProgressionController& meter() { return *gm().ui.skinProgression.get(); }
    // One complete screen: the meter fills and waits for the player.
    void winScreen() {
        // The panel goes active first, because shown() accepts a node only when its parents are
        // active too.
        gm().ui.panelComplete->setActive(true);
        meter().StartProgressionDisplay();
        seconds(3.5);
    }
    // Minus one and, in the next helper, "?" stand for a missing key, which keeps it apart from a
    // stored 0 or an empty name.
    int storedProgress() { return store.getInt("CurrentProgressAmount", -1); }
    std::string progressing() { return store.getString("ProgressSkin", "?"); }
    bool shown(const eng::Ref<eng::Node>& node) { return node && node->activeInHierarchy(); }
    void noVideo() {
        platform::AdBehaviour b;
        b.rewarded = platform::RewardedMode::NoFill;
        services->simulatedAds().setBehaviour(b);
        frames(2);
    }
};

TEST_F(SkinMeter, EachWonLevelFillsTheFirstUnownedSkinOfTheList) {
    bootWith(0);
    std::vector<int> stored;
    for (int win = 0; win < 8; ++win) {
        winScreen();
        stored.push_back(storedProgress());
    }
    // The first win gives 9 and each later one 13: 9 + 7 * 13 = 100 on the eighth.
    EXPECT_EQ(stored, (std::vector<int>{9, 22, 35, 48, 61, 74, 87, 100}));
    EXPECT_EQ(progressing(), "skinHead-Cap");
    EXPECT_EQ(meter().progressPercentText->text, "100%");
    EXPECT_FLOAT_EQ(meter().skinFillImage->fillAmount(), 1);
    EXPECT_EQ(meter().skinFillImage->sprite, "shop-skinHead-Cap");
}

TEST_F(SkinMeter, TheFirstFillStoresAtOnceAndDingsOncePerWholePercent) {
    bootWith(0);
    // Reading the sounds empties the record, so those of the boot are not counted below.
    sounds();
    gm().ui.panelComplete->setActive(true);
    meter().StartProgressionDisplay();
    EXPECT_EQ(storedProgress(), 9) << "stored before the animation ends";
    EXPECT_EQ(meter().progressPercentText->text, "0%");
    seconds(3.5);
    EXPECT_EQ(meter().progressPercentText->text, "9%");
    const std::vector<std::string> played = sounds();
    EXPECT_EQ(std::count(played.begin(), played.end(), "BonusAward"), 9);
    EXPECT_TRUE(shown(gm().ui.miniGameControlsContainer)) << "the winnings offer follows";
}

TEST_F(SkinMeter, ASkinBoughtMeanwhileIsDroppedForTheNextAtZero) {
    bootWith(0, {"skinHead-Cap"});
    store.setString("ProgressSkin", "skinHead-Cap");
    store.setInt("CurrentProgressAmount", 48);
    winScreen();
    EXPECT_EQ(progressing(), "skinBody-blue");
    // The 48 belonged to the dropped skin: the next one starts from 0 and gets the first step of
    // 9, not 48 + 13 = 61.
    EXPECT_EQ(storedProgress(), 9);
}

TEST_F(SkinMeter, TheSpeedUpAddsTwentyOncePerScreen) {
    bootWith(0);
    store.setString("ProgressSkin", "skinHead-Cap");
    store.setInt("CurrentProgressAmount", 22);
    winScreen();
    ASSERT_EQ(storedProgress(), 35);
    ASSERT_TRUE(shown(meter().speedProgressButton));
    meter().AddProgressFromRV();
    EXPECT_FALSE(shown(meter().speedProgressButton));
    seconds(3.5);
    // The win took 22 to 35 and the speed-up adds 20, giving 55.
    EXPECT_EQ(storedProgress(), 55);
    EXPECT_EQ(meter().progressPercentText->text, "55%");
    EXPECT_FALSE(shown(meter().speedProgressButton)) << "used on this screen";
}

TEST_F(SkinMeter, AtAHundredTheClaimTakesTheOffersPlaceAndAPassOverMovesOn) {
    bootWith(0);
    store.setString("ProgressSkin", "skinHead-Cap");
    store.setInt("CurrentProgressAmount", 87);
    meter().StartProgressionDisplay();
    gm().ui.panelComplete->setActive(true);
    // 87 + 13 fills the meter. The wait is shorter than winScreen's so that the caption is caught
    // while still fully transparent; 2.6 seconds later it has reached half.
    seconds(3.2);  // the meter has just filled
    EXPECT_TRUE(shown(meter().claimButtonControlsContainer));
    EXPECT_FALSE(shown(gm().ui.miniGameControlsContainer));
    // The pass-over reads after the claim: quiet at first, half-transparent later.
    const eng::Label& caption = *meter().noThanksButton->text;
    EXPECT_EQ(caption.text, "不用了");
    EXPECT_EQ(caption.alpha(), 0);
    seconds(2.6);
    EXPECT_FLOAT_EQ(caption.alpha(), 0.5f);
    meter().OnPlayerTappedNoThanksButton();
    EXPECT_FALSE(shown(meter().claimButtonControlsContainer));
    EXPECT_TRUE(shown(gm().ui.miniGameControlsContainer));
    EXPECT_EQ(progressing(), "skinBody-blue");
    // The passed-over skin's 100 does not carry over, and the next skin waits at 0 until another
    // win.
    EXPECT_EQ(storedProgress(), 0);
    EXPECT_FALSE(owns("skinHead-Cap"));
}

TEST_F(SkinMeter, WithoutAVideoAFullMeterKeepsItsOfferForALaterScreen) {
    bootWith(0);
    noVideo();
    store.setString("ProgressSkin", "skinHead-Cap");
    store.setInt("CurrentProgressAmount", 87);
    winScreen();
    // The claim depends on a video, so with none to be had it is not offered. Progress and skin
    // stay stored and the winnings offer takes over, so the player is not stuck on this screen.
    EXPECT_FALSE(shown(meter().claimButtonControlsContainer));
    EXPECT_TRUE(shown(gm().ui.miniGameControlsContainer));
    EXPECT_EQ(storedProgress(), 100);
    EXPECT_EQ(progressing(), "skinHead-Cap");
}

TEST_F(SkinMeter, AClaimOwnsAndWearsTheSkinAndTheShopShowsItOwned) {
    bootWith(0);
    store.setString("ProgressSkin", "skinBody-blue");
    store.setInt("CurrentProgressAmount", 87);
    winScreen();
    meter().ClaimSkin();
    EXPECT_TRUE(owns("skinBody-blue"));
    EXPECT_EQ(store.getString("SelectedSkin_Body", ""), "skinBody-blue");
    ASSERT_TRUE(gm().cast.player->currentBodySkin);
    EXPECT_EQ(gm().cast.player->currentBodySkin->name, "skinBody-blue");
    EXPECT_FALSE(button("skinBody-blue").isLocked);
    // The search goes on from the claimed skin. skinHead-Cap, first in the list, is still unowned
    // here, yet it is not chosen again.
    EXPECT_EQ(progressing(), "skinHead-Crown") << "the next unowned one after it";
    EXPECT_TRUE(shown(gm().ui.miniGameControlsContainer));
}

TEST_F(SkinMeter, WithEveryListedSkinOwnedTheMeterHidesAndThePanelGoesOn) {
    bootWith(0);
    // The names come from the meter's own list, so the test still holds when that list changes.
    for (const std::string& name : meter().orderedSkinNames)
        store.setInt(name + "_unlocked", 1);
    winScreen();
    // An empty name is stored here; a missing key would read as "?".
    EXPECT_EQ(progressing(), "");
    EXPECT_FALSE(meter().enableProgression);
    EXPECT_FALSE(meter().skinFillImage->node().activeInHierarchy());
    EXPECT_FALSE(shown(meter().sunburst));
    EXPECT_TRUE(shown(gm().ui.miniGameControlsContainer));
}

}  // namespace
