#pragma once
// The shop as content/shop.json writes it: the skin table in shop order and the look and
// prices of the screen's controls. Keys are the field names of the records they fill.
//
//   {"skins": [{"name": "skinBody-orange", "skinType": "Body", "isDefaultSkin": true,
//               "usesMaterialColor": true, "materialColor": [1, 0.55, 0.1]}, ...],
//    "bodyButtons": {"lockedFillColor": [...], ..., "unlockButton": {"purchaseAmounts": [...]}},
//    "headButtons": {...}, "purchaseRVButton": {...}, "tabs": {...},
//    "skinProgression": {"orderedSkinNames": ["skinHead-Cap", ...], ...},
//    "upgradeButtons": [{"upgradeType": "Speed", "startingCost": 50, "costTextEnabled": [...],
//                        "costTextDisabled": [...]}, ... one per upgrade type]}
//
// A head skin names its hat by template name in "headPrefab"; the hats are built
// elsewhere, so the loader resolves the names through a lookup it is given.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.hpp"
#include "game/content/enum_names.hpp"
#include "game/content/material_description.hpp"
#include "game/content/problems.hpp"
#include "shop/shop_looks.hpp"
#include "shop/skin.hpp"
#include "shop/upgrade_button_controller.hpp"

namespace eng {
class Node;
}

content::EnumNames<ShopSkin::SkinType> enumNames(ShopSkin::SkinType);
content::EnumNames<ShaderColorConfig> enumNames(ShaderColorConfig);
content::EnumNames<UpgradeButtonController::UpgradeType> enumNames(
    UpgradeButtonController::UpgradeType);

namespace shop_content {

inline constexpr const char* kFile = "shop.json";
// The screen shows a tab's skins in a 3 x 4 grid: one button per skin of the type.
inline constexpr int kButtonsPerTab = 12;
// Far more skins, prices and roulette steps than a shop shows.
inline constexpr size_t kMostSkins = 100;
inline constexpr size_t kMostPurchaseAmounts = 100;
inline constexpr int kMostGems = 1000000;
inline constexpr size_t kMostUpgradeButtons = 3;  // one per upgrade type

// One skin as written: the record plus what content names instead of holding.
struct SkinEntry {
    ShopSkin skin;
    content::MaterialDescription material;  // used when the skin has `usesMaterial`
    bool hasMaterial = false;
    std::string headPrefab;  // the hat's template name; empty: a bare head
};

struct TabButtons {
    ShopButtonColors colors;
    UnlockButtonSettings unlockButton;
};

// One start-screen upgrade button: which upgrade it sells, its first price and colours.
struct UpgradeButtonEntry {
    UpgradeButtonController::UpgradeType upgradeType = UpgradeButtonController::UpgradeType::Speed;
    UpgradeButtonSettings settings;
};

struct ShopContent {
    std::vector<SkinEntry> skins;  // shop order
    TabButtons bodyButtons, headButtons;
    PurchaseRVButtonSettings purchaseRVButton;
    ShopTabColors tabs;
    SkinProgressionSettings skinProgression;
    std::vector<UpgradeButtonEntry> upgradeButtons;
};

// The hat template of that name, or null.
using HeadPrefabLookup = std::function<eng::Node*(const std::string& templateName)>;

// Reads shop.json; every problem names the file, the record and the field.
ShopContent readShopContent(const nlohmann::json& json, content::Problems& problems);

// The rules the shop relies on: the two default skins, a body skin first, unique names,
// head skins without material flags, a material for each skin that uses one, a button
// for every skin, a price for every unlock, and skins of the table for the meter. With a lookup,
// every hat name must name a template. One upgrade button of each type.
void checkShopContent(const ShopContent& shop, content::Problems& problems,
                      const HeadPrefabLookup& lookup = {});

// The skin table the shop runs on: materials made, hats resolved through `lookup` (a
// name it does not know leaves the skin bare). Returns the hat names it could not find.
std::vector<ShopSkin> makeSkins(const ShopContent& shop, const HeadPrefabLookup& lookup,
                                std::vector<std::string>& unresolvedHats);

// The unlocks a tab's button can make: its locked gem skins (neither default nor video).
int unlockableSkinCount(const ShopContent& shop, ShopSkin::SkinType type);

}  // namespace shop_content
