#pragma once
// The game on the shipped content, booted to its start screen with a store seeded for the
// shop, and short ways to the shop's pieces.
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/key_value_store.hpp"
#include "game/game_fixture.hpp"
#include "platform/simulated_ad_network.hpp"
#include "shop/purchase_rv_button_controller.hpp"
#include "shop/shop_button_container_controller.hpp"
#include "shop/shop_button_controller.hpp"
#include "shop/shop_controller.hpp"
#include "shop/tab_container_controller.hpp"
#include "shop/unlock_button_controller.hpp"

namespace platform {
// The network's behaviour by name in the test list.
inline void PrintTo(RewardedMode mode, std::ostream* out) {
    *out << modeName(mode);
}
}  // namespace platform

// The ways a shop video can end, for tests that run once per way.
inline auto videoEndings() {
    return testing::Values(platform::RewardedMode::Complete, platform::RewardedMode::CloseEarly,
                           platform::RewardedMode::Fail);
}
inline std::string videoEndingName(const testing::TestParamInfo<platform::RewardedMode>& info) {
    std::string name(platform::modeName(info.param));
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

class ShopTest : public GameTest {
  protected:
    // Boots with these gems and these skins owned, and opens nothing.
    void bootWith(int gems, const std::vector<std::string>& owned = {}) {
        store.setInt("GemCount", gems);
        for (const std::string& name : owned)
            store.setInt(name + "_unlocked", 1);
        bootToStart();
    }
    ShopController& shop() { return *gm().ui.shop.get(); }
    ShopButtonContainerController& body() { return *shop().bodyButtons.get(); }
    ShopButtonContainerController& head() { return *shop().headButtons.get(); }
    UnlockButtonController& unlock(ShopButtonContainerController& tab) {
        return *tab.unlockButton.get();
    }
    ShopButtonController& button(ShopButtonContainerController& tab, int k) {
        return *tab.buttons[static_cast<size_t>(k)].get();
    }
    // The button of a skin by name, in either tab.
    ShopButtonController& button(const std::string& skinName) {
        ShopButtonController* found = nullptr;
        for (ShopButtonContainerController* tab : {&body(), &head()})
            tab->forEachButton([&](ShopButtonController& b) {
                if (b.skin.name == skinName) found = &b;
            });
        EXPECT_NE(found, nullptr) << skinName;
        return *found;
    }
    bool owns(const std::string& skinName) { return store.getInt(skinName + "_unlocked", 0) == 1; }
    int storedGems() { return store.getInt("GemCount", -1); }
    std::vector<std::string> haptics() { return services->localHaptics().drainPulses(); }
    std::vector<std::string> sounds() { return engine->audio().drainStarted(); }
    void openShop() {
        gm().OnUserPressedShopButton();
        ASSERT_EQ(gm().state, GameManager::GameState::InShopUI);
    }
    // Every body gem skin but those named.
    static std::vector<std::string> bodyGemSkinsBut(const std::vector<std::string>& kept) {
        std::vector<std::string> out;
        for (const char* name : {"skinBody-blue", "skinBody-green", "skinBody-pink",
                                 "skinBody-yellow", "skinBody-purple", "skinBody-red",
                                 "skinBody-white", "skinBody-black", "skinBody-mint"})
            if (std::find(kept.begin(), kept.end(), name) == kept.end()) out.push_back(name);
        return out;
    }
};
