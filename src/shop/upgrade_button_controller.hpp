#pragma once
// One of the start screen's three upgrade buttons: a faster run, a taller start or a wider
// start. Each has a level (from 1) and a gem price that grows with every purchase; when
// the gems do not cover the price, a loaded rewarded video buys the level instead.
//
// Price steps, with S the starting cost: S, S + 10, then each price x 1.1 (single floats,
// halves to the even neighbour). Level and price are stored together with the wallet, so
// a purchase is never half kept.
#include <array>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {
class Image;
class Label;
class Node;
}  // namespace eng
class GameManager;

// The look and price content gives a button.
struct UpgradeButtonSettings {
    int startingCost = 50;  // > 0: a stored cost of 0 means never bought
    eng::Color costTextEnabled{1, 1, 1, 1}, costTextDisabled{0.7f, 0.7f, 0.75f, 1};
};

class UpgradeButtonController final : public eng::ComponentBase<UpgradeButtonController>,
                                      public UpgradeButtonSettings {
  public:
    // The value names are part of the stored keys.
    enum class UpgradeType { Speed = 0, Taller = 1, Wider = 2 };
    static constexpr int kTypeCount = 3;
    // Beyond this a stored level is damage, and the button sells no further level.
    static constexpr int kMostLevel = 1000;

    UpgradeType upgradeType = UpgradeType::Speed;
    eng::Ref<eng::Node> mainContainer;
    eng::Ref<eng::Label> levelText;
    std::array<eng::Ref<eng::Image>, kTypeCount> iconImages;  // indexed by the type's value
    eng::Ref<eng::Node> rvOverlay;
    eng::Ref<eng::Image> videoImage;
    eng::Ref<eng::Node> gemOverlay;
    eng::Ref<eng::Image> gemImage;
    eng::Ref<eng::Label> costText;
    int currentCost = 0;
    int currentLevel = 1;
    eng::Ref<GameManager> gameManager;
    bool buttonEnabled = false;

    static const char* typeName(UpgradeType type);
    std::string levelKey() const;
    std::string costKey() const;
    // The placement of the rewarded video that buys this button's next level.
    std::string videoPlacement() const;

    void InitUpgradeButton(GameManager& manager);
    void SetActiveIconImage(int index);
    void Refresh();
    void OnPlayerPressedButton();
    void StartRVPurchase();
    // The video paid out.
    void CompleteRVPurchase();
    // Advances and stores level and price (in the caller's store transaction, if any).
    void SaveLevelPurchase();

    // The price after `storedCost` (0: never bought) for a button starting at `startingCost`.
    static int NextCost(int startingCost, int storedCost);
};
