#pragma once
// One skin's button in a shop tab. It shows the skin in one of four looks (selected,
// owned, locked for gems, locked for a video) and buys, selects or asks for a video when
// pressed.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "shop/skin.hpp"

namespace eng {
class Image;
class Label;
}  // namespace eng
class ShopButtonContainerController;

class ShopButtonController final : public eng::ComponentBase<ShopButtonController> {
  public:
    eng::Ref<eng::Image> outline, fill, shadow;
    eng::Ref<eng::Image> itemImage;
    eng::Ref<eng::Image> questionMarkImage;  // hidden in every state
    eng::Ref<eng::Image> rvOverlay;
    eng::Ref<eng::Image> videoIcon;
    eng::Ref<eng::Label> videoText, videoTextShadow;
    eng::Ref<eng::Image> gemOverlay;
    eng::Ref<eng::Image> gemFill;
    eng::Ref<eng::Label> gemPriceTextFill, gemPriceTextShadow;
    int price = 250;
    // A locked gem skin the player could afford at the last redraw.
    bool itemPurchasableWithGems = false;
    ShopSkin skin;
    std::string gemEnabled = "icon-gem", gemDisabled = "icon-gem";
    bool isDefaultSkin = false;
    bool isSelected = false;
    bool isLocked = true;
    bool isRewardVideo = false;
    bool randomHighlightActive = false;
    int buttonIndex = 0;
    float rvOverlayOpacity = 0.25f;
    eng::Ref<ShopButtonContainerController> buttonContainer;

    void InitButton(ShopButtonContainerController& container, bool selected, bool locked,
                    bool rewardVideo, int index, const ShopSkin& buttonSkin);
    // Redraws the button and decides `itemPurchasableWithGems`.
    void UpdateUI();
    void OnUserPressedButton();
    void Lock();
    void Unlock();
    void Select();
    void UnSelect();
    void SetRandomHighlight(bool on);
    void UnlockAndSelect();
    void UnlockAndSelectSilent();
    void RefreshUI() { UpdateUI(); }

  private:
    // Owned and worn: the stored keys, then the tab's selection.
    void unlockAndSelect(bool withSound);
};
