/*
 * Gives the shop's controls plain records of colours and numbers, whose defaults stand wherever
 * nothing overwrites a field. Colours are grouped by the state they paint, so a control switches
 * its look by taking another group. The records check nothing themselves; rules that span them,
 * such as a price for every unlock, belong to shop_content::checkShopContent.
 */
#pragma once
// The editor-set look and tuning of the shop's controls: colours of every state, the
// roulette's pace and the unlock prices. Content fills them; the controls carry them.
#include <string>
#include <vector>

#include "engine/core/math.hpp"

// The look of one tab's buttons (ShopButtonContainerController's colours).
struct ShopButtonColors {
    // Each state has an outline, a fill and a shadow, the three colours paintFrame takes.
    eng::Color lockedOutlineColor{0.45f, 0.47f, 0.55f, 1}, lockedFillColor{0.2f, 0.22f, 0.3f, 1},
        lockedShadowColor{0.1f, 0.11f, 0.16f, 1};
    eng::Color selectedOutlineColor{0.3f, 0.85f, 0.45f, 1}, selectedFillColor{0.85f, 1, 0.88f, 1},
        selectedShadowColor{0.12f, 0.5f, 0.25f, 1};
    eng::Color unselectedOutlineColor{0.8f, 0.82f, 0.9f, 1},
        unselectedFillColor{0.95f, 0.96f, 1, 1}, unselectedShadowColor{0.45f, 0.48f, 0.6f, 1};
    eng::Color videoIconEnabled{1, 1, 1, 1}, videoIconDisabled{0.55f, 0.55f, 0.6f, 1};
    eng::Color randomHighlightOutlineColor{1, 0.8f, 0.2f, 1},
        randomHighlightFillColor{1, 0.95f, 0.7f, 1},
        randomHighlightShadowColor{0.75f, 0.5f, 0.1f, 1};
    eng::Color gemTextEnabled{1, 1, 1, 1}, gemTextDisabled{1, 0.45f, 0.45f, 1};
};

struct UnlockButtonSettings {
    float randomCycleDuration = 0.25f;
    int randomCycleCount = 20;
    eng::Color enabledOutlineColor{1, 0.8f, 0.2f, 1}, enabledFillColor{1, 0.62f, 0.1f, 1},
        enabledShadowColor{0.7f, 0.38f, 0.05f, 1}, enabledTextColor{1, 1, 1, 1};
    eng::Color disabledOutlineColor{0.5f, 0.5f, 0.55f, 1}, disabledFillColor{0.35f, 0.36f, 0.4f, 1},
        disabledShadowColor{0.2f, 0.2f, 0.24f, 1}, disabledTextColor{0.7f, 0.7f, 0.75f, 1};
    // Empty by default, so prices must come from content: a tab with six locked gem skins needs
    // six.
    std::vector<int> purchaseAmounts;
};

// The disabled frame and text colours equal those of UnlockButtonSettings; change both to keep the
// two buttons alike.
struct PurchaseRVButtonSettings {
    eng::Color enabledOutlineColor{0.4f, 0.9f, 0.5f, 1}, enabledFillColor{0.2f, 0.72f, 0.36f, 1},
        enabledShadowColor{0.1f, 0.42f, 0.2f, 1}, enabledTextColor{1, 1, 1, 1},
        enabledVideoIconColor{1, 1, 1, 1};
    eng::Color disabledOutlineColor{0.5f, 0.5f, 0.55f, 1}, disabledFillColor{0.35f, 0.36f, 0.4f, 1},
        disabledShadowColor{0.2f, 0.2f, 0.24f, 1}, disabledTextColor{0.7f, 0.7f, 0.75f, 1},
        disabledVideoIconColor{0.6f, 0.6f, 0.65f, 1};
    int minimumPurchaseCount = 400;
};

struct ShopTabColors {
    eng::Color selectedFillColor{1, 1, 1, 1}, selectedOutlineColor{1, 0.62f, 0.1f, 1},
        selectedTextColor{0.1f, 0.12f, 0.2f, 1};
    eng::Color unselectedFillColor{0.3f, 0.33f, 0.45f, 1},
        unselectedOutlineColor{0.2f, 0.22f, 0.3f, 1}, unselectedTextColor{0.8f, 0.82f, 0.9f, 1};
};

// The free-skin meter's pace and the order it offers skins in (by name).
struct SkinProgressionSettings {
    // The starting percent replaces the increment when the stored progress is 0. With 9 and 13 the
    // meter goes 9, 22, 35, 48, 61, 74, 87, 100: eight steps without a speed-up.
    int startingProgressionPercent = 9;
    int incrementalProgressionPercent = 13;
    float preAnimationDelay = 1;
    float animationDuration = 2;
    float punchScaleAmount = 1.25f;
    float punchScaleDuration = 2;
    // Owned skins are passed over, and the search returns to the front after the last name.
    std::vector<std::string> orderedSkinNames;
};
