// The town's kiosks and their videos: which kiosk a "MetaKiosk" answer pays.
#include "game/game_manager.hpp"
#include "meta/meta_rv_kiosk_controller.hpp"

void GameManager::ShowRvForMetaKiosk(const std::string& placement) {
    PlaySound(GameSound::UITap);
    ShowRewardedVideo(placement);
}

void GameManager::OnMetaKioskActive(MetaRvKioskController& kiosk) {
    ads.activeMetaKiosk = eng::Ref<MetaRvKioskController>(kiosk);
}

void GameManager::OnMetaKioskInactive(MetaRvKioskController& kiosk) {
    if (ads.activeMetaKiosk.get() == &kiosk) ads.activeMetaKiosk.reset();
}
