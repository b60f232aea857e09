// The characters at a town kiosk: the live player stepping on and off its pad, and the
// figure that stands on the kiosk showing the offer.
#include "game/game_manager.hpp"
#include "meta/meta_rv_kiosk_controller.hpp"
#include "player/player_controller.hpp"
#include "shop/shop_controller.hpp"

namespace {

using Config = MetaRvKioskController::ControlsConfig;

// The shop's first skin; should the table start with a head skin, its first body skin.
const ShopSkin* firstBodySkin(const GameManager& gm) {
    const ShopController* shop = gm.ui.shop.get();
    if (!shop) return nullptr;
    for (const ShopSkin& skin : shop->skins)
        if (skin.skinType == ShopSkin::SkinType::Body) return &skin;
    return nullptr;
}

}  // namespace

void PlayerController::OnPlayerEnteredKioskTrigger(MetaRvKioskController& kiosk) {
    // Remembered because the exit call names no kiosk. Entering a second kiosk before leaving the
    // first replaces it, and the first then gets no exit call from here.
    metaActiveKiosk = kiosk;
    kiosk.OnPlayerEnteredTrigger(this);
}

void PlayerController::OnPlayerExitedKioskTrigger() {
    if (MetaRvKioskController* kiosk = metaActiveKiosk.get()) kiosk->OnPlayerExitedTrigger(this);
    metaActiveKiosk.reset();
}

void PlayerController::ConfigureForKiosk(const MetaRvKioskController& kiosk) {
    GameManager* gm = gameManager.get();
    const MetaRvKioskController::RvTypeProperties& offer = kiosk.currentRvTypeProperties;
    switch (offer.controlsConfig) {
        case Config::IsSingleUpgradeTaller:
        case Config::IsSingleUpgradeWider:
        case Config::IsDoubleUpgrade: {
            const bool taller = offer.controlsConfig != Config::IsSingleUpgradeWider;
            const bool wider = offer.controlsConfig != Config::IsSingleUpgradeTaller;
            // A single offer keeps its amount in firstUpgradeCount whichever way it grows; a
            // double one puts height first and width second. With counts 3 and 2, a double offer
            // adds 3 height units and 2 width units.
            const int widthUnits = offer.controlsConfig == Config::IsDoubleUpgrade
                                       ? offer.secondUpgradeCount
                                       : offer.firstUpgradeCount;
            // Added to the present size, so repeated calls pile up until the clamp in ChangeHeight
            // stops them.
            if (taller)
                ChangeHeight(currentHeight + metaCounterHeightUnit * offer.firstUpgradeCount);
            if (wider) ChangeWidth(currentWidth + metaCounterWidthUnit * widthUnits);
            if (const ShopSkin* skin = gm ? firstBodySkin(*gm) : nullptr) ApplySkin(*skin);
            SetPlayerState(PlayerState::Idle);
            break;
        }
        case Config::IsKeepSize: {
            const PlayerController* live = gm ? gm->cast.player.get() : nullptr;
            if (live) {
                if (live->currentBodySkin) ApplySkin(*live->currentBodySkin);
                if (live->currentWearableSkin) ApplySkin(*live->currentWearableSkin);
                // These hold the target size even while the live player's skeleton is still
                // tweening, so the figure gets the final size.
                ChangeHeight(live->currentHeight);
                ChangeWidth(live->currentWidth);
            }
            SetPlayerState(PlayerState::Run);  // on the spot: the kiosk figure has no speed
            break;
        }
    }
    if (eng::Node* counter = metaCounterContainer.get()) counter->setActive(true);
    // The size changes refresh the counter only if it is already showing, and skip it when the
    // size stays the same.
    UpdateMetaCounter();
}

void PlayerController::SetSizeToZeroForKiosk() {
    ChangeHeight(0);
    // Both zeros are clamped up to the minimums. Reaching minimum width schedules a death unless
    // playerMode is MetaKiosk, so that mode must be set first.
    ChangeWidth(0);
}
