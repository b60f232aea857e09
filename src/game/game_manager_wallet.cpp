// The gem wallet: the count shown while playing and the moments it is committed to the store.
// The buying side (upgrades, skins) joins with the shop.
#include "engine/store/key_value_store.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/label.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "game/stored_values.hpp"

void GameManager::UpdateGemCount(int newCount) {
    wallet.currentGemCount = newCount;
    if (eng::Label* text = wallet.gemText.get()) text->text = std::to_string(newCount);
    if (eng::Node* container = wallet.gemContainer.get()) {
        if (auto* tweens = world().system<eng::Tweens>()) {
            tweens->killTarget(*container);
            container->setLocalScale(eng::Vec3(1.25f));
            tweens->scale(*container, eng::Vec3(1), 0.25f).ease(eng::Ease::OutQuad);
        }
    }
    // In the town every change is committed at once; in a level only a win commits it.
    if (mode == GameMode::Meta) store().setInt(keys::GemCount, newCount);
}

void GameManager::OnGemHit(const eng::Vec3& position) {
    EnableGemParticlesAtPosition(position);
    DoHaptic(platform::HapticType::MediumImpact, true);
    UpdateGemCount(stored::add(wallet.currentGemCount, 1));
    PlaySound(GameSound::GemHit);
    if (bonus.enableCountingBonusGemHits) ++bonus.bonusGemHitCount;
}

bool GameManager::MakeGemPurchase(int purchaseAmount) {
    // The stored wallet decides: it is what a purchase can really spend.
    const int wallet = stored::read(store(), keys::GemCount);
    if (purchaseAmount < 0 || wallet < purchaseAmount) return false;
    store().setInt(keys::GemCount, wallet - purchaseAmount);
    UpdateGemCount(wallet - purchaseAmount);
    return true;
}

void GameManager::AddMoreGems(int amountToAdd) {
    if (amountToAdd < 0) return;  // a grant never takes gems away
    // A full wallet stays full.
    const int count = stored::add(stored::read(store(), keys::GemCount), amountToAdd);
    store().setInt(keys::GemCount, count);
    UpdateGemCount(count);
}
