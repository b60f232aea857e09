/*
 * Turns the shop's JSON into typed records, checks them against each other and builds the skins
 * the shop uses. readShopContent fills a ShopContent through the readFields overloads, which check
 * single values such as ranges. checkShopContent then looks at what only the whole table can show:
 * names, defaults, counts and references between sections. makeSkins comes last and makes the
 * materials and resolves the hat names. Reading and checking add to the same kind of problem list
 * instead of stopping, so one run can report many mistakes.
 */
#include "shop/shop_content.hpp"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/node.hpp"
#include "game/content/bounded_read.hpp"
#include "game/content/field_reader.hpp"
#include "game/persistent_keys.hpp"

using content::between;
using SkinType = ShopSkin::SkinType;

namespace {
constexpr size_t kMostListedSkins = 100;  // the meter lists skins of the table
}  // namespace

// The argument serves only to pick the overload by its type. The table is static, so it outlives
// the call.
content::EnumNames<SkinType> enumNames(SkinType) {
    static constexpr content::EnumName<SkinType> names[] = {{"Body", SkinType::Body},
                                                            {"Head", SkinType::Head}};
    return names;
}

content::EnumNames<ShaderColorConfig> enumNames(ShaderColorConfig) {
    static constexpr content::EnumName<ShaderColorConfig> names[] = {
        {"Toony", ShaderColorConfig::Toony}, {"Matcap", ShaderColorConfig::Matcap}};
    return names;
}

content::EnumNames<UpgradeButtonController::UpgradeType> enumNames(
    UpgradeButtonController::UpgradeType) {
    using Type = UpgradeButtonController::UpgradeType;
    // These names are the spellings accepted for upgradeType. A new upgrade needs a row here as
    // well as a place within kTypeCount, which checkShopContent walks.
    static constexpr content::EnumName<Type> names[] = {
        {"Speed", Type::Speed}, {"Taller", Type::Taller}, {"Wider", Type::Wider}};
    return names;
}

// The controls' looks are plain records of the global namespace, so their readers live
// there too (the field reader finds them by argument).
void readFields(content::FieldReader& r, SkinProgressionSettings& p) {
    // Both percentages start at 1, so neither an empty start nor a step of nothing is accepted.
    r.read("startingProgressionPercent", p.startingProgressionPercent, between(1, 100));
    r.read("incrementalProgressionPercent", p.incrementalProgressionPercent, between(1, 100));
    r.read("preAnimationDelay", p.preAnimationDelay, between(0, 10));
    r.read("animationDuration", p.animationDuration, between(0, 10));
    r.read("punchScaleAmount", p.punchScaleAmount, between(0, 10));
    r.read("punchScaleDuration", p.punchScaleDuration, between(0, 10));
    // Only the length is limited here. Whether each name is a skin of the table can be told only
    // once the whole file is read, so checkShopContent does that.
    content::readAtMost(r, "orderedSkinNames", p.orderedSkinNames, kMostListedSkins);
}

void readFields(content::FieldReader& r, ShopButtonColors& c) {
    r.read("lockedOutlineColor", c.lockedOutlineColor);
    r.read("lockedFillColor", c.lockedFillColor);
    r.read("lockedShadowColor", c.lockedShadowColor);
    r.read("selectedOutlineColor", c.selectedOutlineColor);
    r.read("selectedFillColor", c.selectedFillColor);
    r.read("selectedShadowColor", c.selectedShadowColor);
    r.read("unselectedOutlineColor", c.unselectedOutlineColor);
    r.read("unselectedFillColor", c.unselectedFillColor);
    r.read("unselectedShadowColor", c.unselectedShadowColor);
    r.read("videoIconEnabled", c.videoIconEnabled);
    r.read("videoIconDisabled", c.videoIconDisabled);
    r.read("randomHighlightOutlineColor", c.randomHighlightOutlineColor);
    r.read("randomHighlightFillColor", c.randomHighlightFillColor);
    r.read("randomHighlightShadowColor", c.randomHighlightShadowColor);
    r.read("gemTextEnabled", c.gemTextEnabled);
    r.read("gemTextDisabled", c.gemTextDisabled);
}

void readFields(content::FieldReader& r, UnlockButtonSettings& u) {
    // The lower bound keeps the duration above zero, while a count of 0 cycles is allowed.
    r.read("randomCycleDuration", u.randomCycleDuration, between(0.01, 5));
    r.read("randomCycleCount", u.randomCycleCount, between(0, 100));
    r.read("enabledOutlineColor", u.enabledOutlineColor);
    r.read("enabledFillColor", u.enabledFillColor);
    r.read("enabledShadowColor", u.enabledShadowColor);
    r.read("enabledTextColor", u.enabledTextColor);
    r.read("disabledOutlineColor", u.disabledOutlineColor);
    r.read("disabledFillColor", u.disabledFillColor);
    r.read("disabledShadowColor", u.disabledShadowColor);
    r.read("disabledTextColor", u.disabledTextColor);
    // Read into a local list first, so that a failed read leaves the amounts already in the
    // settings untouched.
    std::vector<int> amounts;
    if (content::readAtMost(r, "purchaseAmounts", amounts, shop_content::kMostPurchaseAmounts)) {
        // An amount out of range is reported under its index but kept: with 100 and -5, entry 1 is
        // reported and both are stored. The list keeps its length, so the count check in
        // checkShopContent does not add a second, misleading complaint.
        for (size_t i = 0; i < amounts.size(); ++i)
            if (amounts[i] < 0 || amounts[i] > shop_content::kMostGems)
                r.report(content::indexed("purchaseAmounts", i),
                         std::to_string(amounts[i]) + " is outside 0.." +
                             std::to_string(shop_content::kMostGems));
        u.purchaseAmounts = std::move(amounts);
    }
}

void readFields(content::FieldReader& r, PurchaseRVButtonSettings& p) {
    r.read("enabledOutlineColor", p.enabledOutlineColor);
    r.read("enabledFillColor", p.enabledFillColor);
    r.read("enabledShadowColor", p.enabledShadowColor);
    r.read("enabledTextColor", p.enabledTextColor);
    r.read("enabledVideoIconColor", p.enabledVideoIconColor);
    r.read("disabledOutlineColor", p.disabledOutlineColor);
    r.read("disabledFillColor", p.disabledFillColor);
    r.read("disabledShadowColor", p.disabledShadowColor);
    r.read("disabledTextColor", p.disabledTextColor);
    r.read("disabledVideoIconColor", p.disabledVideoIconColor);
    r.read("minimumPurchaseCount", p.minimumPurchaseCount, between(0, shop_content::kMostGems));
}

void readFields(content::FieldReader& r, ShopTabColors& t) {
    r.read("selectedFillColor", t.selectedFillColor);
    r.read("selectedOutlineColor", t.selectedOutlineColor);
    r.read("selectedTextColor", t.selectedTextColor);
    r.read("unselectedFillColor", t.unselectedFillColor);
    r.read("unselectedOutlineColor", t.unselectedOutlineColor);
    r.read("unselectedTextColor", t.unselectedTextColor);
}

namespace shop_content {

// The entry keeps its costs in a nested settings record, but in the JSON they stand beside
// upgradeType in one object.
void readFields(content::FieldReader& r, UpgradeButtonEntry& e) {
    r.read("upgradeType", e.upgradeType);
    // 0 is what the store keeps for "never bought", so a price starts at 1.
    r.read("startingCost", e.settings.startingCost, between(1, kMostGems));
    r.read("costTextEnabled", e.settings.costTextEnabled);
    r.read("costTextDisabled", e.settings.costTextDisabled);
}

void readFields(content::FieldReader& r, SkinEntry& e) {
    // A reference, so the reads below fill the entry's own skin.
    ShopSkin& s = e.skin;
    r.read("name", s.name);
    r.read("skinType", s.skinType);
    r.read("shopImage", s.shopImage);
    r.read("isDefaultSkin", s.isDefaultSkin);
    r.read("isRewardVideo", s.isRewardVideo);
    // Unlike an upgrade's starting cost, a skin's price may be 0.
    r.read("price", s.price, between(0, kMostGems));
    r.read("usesMaterial", s.usesMaterial);
    // The result of the read is kept because a default material record cannot be told from one
    // that was given; both the check and makeSkins go by this flag.
    e.hasMaterial = r.read("material", e.material);
    r.read("shaderColorConfig", s.shaderColorConfig);
    r.read("usesMaterialColor", s.usesMaterialColor);
    r.read("materialColor", s.materialColor);
    r.read("materialShadowColor", s.materialShadowColor);
    r.read("usesHeadMountedPrefab", s.usesHeadMountedPrefab);
    // Only the hat's name is kept here. The node behind it is looked up in makeSkins, so the file
    // can be read before any hat template exists.
    r.read("headPrefab", e.headPrefab);
}

// A tab's buttons: the container's colours and, nested, its unlock button.
void readFields(content::FieldReader& r, TabButtons& t) {
    // Called directly rather than through a key, so the colours sit in the same JSON object as
    // unlockButton instead of in one of their own.
    readFields(r, t.colors);
    r.read("unlockButton", t.unlockButton);
}

// Gives back a ShopContent in every case. Anything but an object adds a single problem and returns
// the defaults, so callers must look at the problems and not at the result to learn whether
// reading worked. The checks across sections are a separate call.
ShopContent readShopContent(const nlohmann::json& json, content::Problems& problems) {
    ShopContent shop;
    if (!json.is_object()) {
        problems.add(kFile, "", "", "expected an object, got " + content::describeType(json));
        return shop;
    }
    content::FieldReader r(json, problems, kFile);
    content::readAtMost(r, "skins", shop.skins, kMostSkins);
    r.read("bodyButtons", shop.bodyButtons);
    r.read("headButtons", shop.headButtons);
    r.read("purchaseRVButton", shop.purchaseRVButton);
    r.read("tabs", shop.tabs);
    r.read("skinProgression", shop.skinProgression);
    content::readAtMost(r, "upgradeButtons", shop.upgradeButtons, kMostUpgradeButtons);
    // Stays after the last read: a field read below this point could have its key reported as
    // unknown.
    r.reportUnknownKeys();
    return shop;
}

// Counts the skins sold for gems in one tab. Its conditions match the roulette's candidates on a
// fresh store, where default skins are open and video skins are left out; the two must change
// together.
int unlockableSkinCount(const ShopContent& shop, SkinType type) {
    int count = 0;
    for (const SkinEntry& e : shop.skins)
        if (e.skin.skinType == type && !e.skin.isDefaultSkin && !e.skin.isRewardVideo) ++count;
    return count;
}

namespace {

// Returns the first skin of that name, or null. The pointer leads into shop.skins and holds only
// while that list is unchanged. With a duplicated name the later skin is never found, but the
// duplicate itself is reported elsewhere.
const SkinEntry* findSkin(const ShopContent& shop, const std::string& name) {
    for (const SkinEntry& e : shop.skins)
        if (e.skin.name == name) return &e;
    return nullptr;
}

// A default skin the game names itself must be there, of its type, always owned.
void checkDefault(const ShopContent& shop, const char* name, SkinType type,
                  content::Problems& problems) {
    const SkinEntry* e = findSkin(shop, name);
    const std::string typeName = skinTypeName(type);
    if (!e) {
        problems.add(
            kFile, "skins", "name",
            std::string("no skin named \"") + name + "\" (the first-start " + typeName + " skin)");
        // With no such skin there is no type or flag left to check.
        return;
    }
    // A wrong type and a missing default flag share one message, so a skin with both mistakes is
    // reported once.
    if (e->skin.skinType != type || !e->skin.isDefaultSkin)
        problems.add(kFile, "skins", name,
                     "the first-start " + typeName + " skin must be a " + typeName +
                         " skin with isDefaultSkin");
}

}  // namespace

// Goes through all checks whatever it finds, so each one has to cope with content that failed an
// earlier one. The lookup may be empty; hat names are then not compared with the templates.
void checkShopContent(const ShopContent& shop, content::Problems& problems,
                      const HeadPrefabLookup& lookup) {
    // The order of the table matters here: a Body skin further down does not satisfy this. Testing
    // for an empty list first keeps front() from being called on one.
    if (shop.skins.empty() || shop.skins.front().skin.skinType != SkinType::Body)
        problems.add(kFile, "skins[0]", "skinType",
                     "the first skin must be a Body skin (town figures wear it)");
    std::set<std::string> names;
    int counts[2] = {0, 0};
    for (size_t i = 0; i < shop.skins.size(); ++i) {
        const SkinEntry& e = shop.skins[i];
        const ShopSkin& s = e.skin;
        const std::string item = content::indexed("skins", i);
        // An empty name is not put into the set, so two unnamed skins are reported as unnamed and
        // not as duplicates of each other.
        if (s.name.empty())
            problems.add(kFile, item, "name", "a skin needs a name (its stored keys use it)");
        else if (!names.insert(s.name).second)
            problems.add(kFile, item, "name", "\"" + s.name + "\" names an earlier skin too");
        // Slot 0 counts Body skins and slot 1 Head skins; the checks for each tab below use the
        // same order.
        ++counts[s.skinType == SkinType::Head ? 1 : 0];
        if (s.skinType == SkinType::Head) {
            if (s.usesMaterial || s.usesMaterialColor)
                problems.add(kFile, item, s.usesMaterial ? "usesMaterial" : "usesMaterialColor",
                             "a head skin changes only the hat, never the body's material");
            // Flag and name must agree, so both mismatches are caught: the flag set with no hat
            // named, and a hat named with the flag off.
            if (s.usesHeadMountedPrefab != !e.headPrefab.empty())
                problems.add(kFile, item, "usesHeadMountedPrefab",
                             "must be set exactly when headPrefab names a hat");
            if (!e.headPrefab.empty() && lookup && !lookup(e.headPrefab))
                problems.add(kFile, item, "headPrefab",
                             "no hat template named \"" + e.headPrefab + "\"");
        } else if (!e.headPrefab.empty() || s.usesHeadMountedPrefab) {
            problems.add(kFile, item, "headPrefab", "a body skin puts nothing on the head");
        }
        // Only this direction is a problem. A material given without the flag passes, and
        // makeSkins leaves it unmade.
        if (s.usesMaterial && !e.hasMaterial)
            problems.add(kFile, item, "material", "usesMaterial is set but no material is given");
    }
    if (counts[0] == 0)
        problems.add(kFile, "", "skins",
                     "at least one Body skin is needed (town walkers wear one)");
    checkDefault(shop, keys::kSelectedBodySkinDefault, SkinType::Body, problems);
    checkDefault(shop, keys::kSelectedHeadSkinDefault, SkinType::Head, problems);
    if (const SkinEntry* bare = findSkin(shop, keys::kSelectedHeadSkinDefault);
        bare && !bare->headPrefab.empty())
        problems.add(kFile, "skins", keys::kSelectedHeadSkinDefault,
                     "the first-start head skin is a bare head: no headPrefab");
    // InitButtonContainer marks every default skin as selected while the stored name is the
    // first-start body. With two of them, both buttons would be drawn as worn, but selectedButton
    // would hold only the later one.
    int defaultBodies = 0;
    for (const SkinEntry& e : shop.skins)
        if (e.skin.skinType == SkinType::Body && e.skin.isDefaultSkin) ++defaultBodies;
    if (defaultBodies > 1)
        problems.add(kFile, "skins", "isDefaultSkin",
                     "only one Body skin may be a default (every default body reads as selected)");
    // Pairs each tab with its JSON key, so both go through the same checks and the messages name
    // the right section. The tab is held by reference into shop.
    const struct {
        SkinType type;
        const char* field;
        const TabButtons& tab;
    } tabs[] = {{SkinType::Body, "bodyButtons", shop.bodyButtons},
                {SkinType::Head, "headButtons", shop.headButtons}};
    for (const auto& t : tabs) {
        const int count = counts[t.type == SkinType::Head ? 1 : 0];
        // A surplus skin would get no button, since InitButtonContainer stops when its buttons run
        // out.
        if (count > kButtonsPerTab)
            problems.add(kFile, "skins", t.field,
                         std::to_string(count) + " " + skinTypeName(t.type) +
                             " skins, but a tab has " + std::to_string(kButtonsPerTab) +
                             " buttons");
        // A tab with one default, three gem and two video skins has 3 unlockable ones and so needs
        // 4 amounts. Extra amounts are accepted.
        const size_t needed = static_cast<size_t>(unlockableSkinCount(shop, t.type)) + 1;
        if (t.tab.unlockButton.purchaseAmounts.size() < needed)
            problems.add(kFile, std::string(t.field) + ".unlockButton", "purchaseAmounts",
                         std::to_string(t.tab.unlockButton.purchaseAmounts.size()) +
                             " entries, but the tab's unlocks need " + std::to_string(needed) +
                             " (one per gem skin, and the price after the last)");
    }
    // The meter offers skins of the table, each once (a default one is owned already).
    std::set<std::string> listed;
    const std::vector<std::string>& ordered = shop.skinProgression.orderedSkinNames;
    // The two checks are independent: an unknown name listed twice is reported as unknown both
    // times and as a duplicate the second time.
    for (size_t i = 0; i < ordered.size(); ++i) {
        const std::string field = "orderedSkinNames[" + std::to_string(i) + "]";
        const SkinEntry* e = findSkin(shop, ordered[i]);
        if (!e)
            problems.add(kFile, "skinProgression", field,
                         "\"" + ordered[i] + "\" is no skin of the table");
        else if (e->skin.isDefaultSkin)
            problems.add(kFile, "skinProgression", field,
                         "\"" + ordered[i] + "\" is a default skin, owned from the start");
        if (!listed.insert(ordered[i]).second)
            problems.add(kFile, "skinProgression", field, "\"" + ordered[i] + "\" is listed twice");
    }
    // The start screen has a button for each upgrade: each type is sold by exactly one.
    bool sold[UpgradeButtonController::kTypeCount] = {};
    for (size_t i = 0; i < shop.upgradeButtons.size(); ++i) {
        const auto type = shop.upgradeButtons[i].upgradeType;
        // The enum value is the index, so the upgrade types must run from 0 to kTypeCount - 1
        // without gaps.
        bool& seen = sold[static_cast<int>(type)];
        if (seen)
            problems.add(kFile, content::indexed("upgradeButtons", i), "upgradeType",
                         std::string(UpgradeButtonController::typeName(type)) +
                             " is sold by an earlier button too");
        seen = true;
    }
    // Runs after all buttons are marked. With Speed, Speed and Wider, the loop above reports the
    // second Speed and this one reports that Taller is not sold.
    for (int t = 0; t < UpgradeButtonController::kTypeCount; ++t)
        if (!sold[t])
            problems.add(kFile, "upgradeButtons", "upgradeType",
                         std::string("no button sells the ") +
                             UpgradeButtonController::typeName(
                                 static_cast<UpgradeButtonController::UpgradeType>(t)) +
                             " upgrade");
}

// Gives one skin per entry in table order, which the tabs rely on when they match buttons to
// skins. A hat that cannot be found does not drop its skin: the skin is returned without the hat
// and the name is added to unresolvedHats. That list is not cleared first, and a name shared by
// several skins appears once for each.
std::vector<ShopSkin> makeSkins(const ShopContent& shop, const HeadPrefabLookup& lookup,
                                std::vector<std::string>& unresolvedHats) {
    std::vector<ShopSkin> skins;
    skins.reserve(shop.skins.size());
    for (const SkinEntry& e : shop.skins) {
        // Works on a copy, so the content stays as read and can be used to build the skins again.
        ShopSkin s = e.skin;
        // Each skin that uses a material gets one from its own make() call, even if two entries
        // describe the same material.
        if (s.usesMaterial && e.hasMaterial) s.material = e.material.make();
        if (!e.headPrefab.empty()) {
            // With an empty lookup every named hat counts as unresolved.
            eng::Node* hat = lookup ? lookup(e.headPrefab) : nullptr;
            if (hat)
                s.headPrefab = eng::Ref<eng::Node>(hat);
            else
                unresolvedHats.push_back(e.headPrefab);
        }
        skins.push_back(std::move(s));
    }
    return skins;
}

}  // namespace shop_content
