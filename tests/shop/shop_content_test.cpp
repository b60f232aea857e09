// The shop's content: the shipped file reads clean, and each rule the shop relies on is
// held to with a line naming the file, the skin or control, and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "shop/shop_content.hpp"
#include "support/case_names.hpp"

using nlohmann::json;

namespace {

// Parses the file anew on each call, so a test may edit its copy without touching another's. A
// file that cannot be opened makes the parser throw, which fails the test.
json shippedShop() {
    return json::parse(std::ifstream(std::string(BONERUN_CONTENT_DIR) + "/shop.json"));
}

// Reading and checking report into one list, so a line can come from either stage. With the
// default empty lookup the names of hats are not held against any templates; the shipped file has
// to pass that way.
std::vector<std::string> problemsOf(const json& file,
                                    const shop_content::HeadPrefabLookup& lookup = {}) {
    content::Problems problems;
    shop_content::checkShopContent(shop_content::readShopContent(file, problems), problems, lookup);
    return problems.texts();
}

TEST(ShopContent, TheShippedShopReadsCleanWithItsTwentyOneSkins) {
    const json file = shippedShop();
    EXPECT_EQ(problemsOf(file), std::vector<std::string>{});
    content::Problems problems;
    const shop_content::ShopContent shop = shop_content::readShopContent(file, problems);
    // Stops the test on a mismatch, since skins[10] is indexed further down.
    ASSERT_EQ(shop.skins.size(), 21u);
    EXPECT_EQ(shop_content::unlockableSkinCount(shop, ShopSkin::SkinType::Body), 9);
    EXPECT_EQ(shop_content::unlockableSkinCount(shop, ShopSkin::SkinType::Head), 6);
    for (const shop_content::SkinEntry& e : shop.skins)
        EXPECT_EQ(e.skin.shopImage, "shop-" + e.skin.name);
    // Gold and chrome are matcap materials; the hats are named by template.
    std::vector<std::string> unresolved;
    // With an empty lookup no hat can be found, so the name of every hat in the shop ends up in
    // unresolved: eight, for the nine head skins less the bare head.
    const std::vector<ShopSkin> skins = shop_content::makeSkins(shop, {}, unresolved);
    // Has to stop the test on null, as the next line reads through the pointer.
    ASSERT_NE(skins[10].material, nullptr);
    EXPECT_EQ(skins[10].material->shader(), eng::ShaderKind::Matcap);
    EXPECT_EQ(unresolved, (std::vector<std::string>{"Cap", "Crown", "TopHat", "Cowboy", "Horns",
                                                    "Bunny", "Halo", "Propeller"}));
}

// One way to spoil the shop: change edits a parsed copy of the shipped file, and problem is the
// text that must then turn up inside one reported line.
struct BadShop {
    const char* name;
    std::function<void(json&)> change;
    const char* problem;  // part of a line of the checker's
};

// Prints the case by its name; the std::function member has nothing readable to show.
void PrintTo(const BadShop& c, std::ostream* out) {
    *out << c.name;
}

// The indices follow the order of the shipped file: skins 0 to 11 are Body skins with the
// first-start one at 0 and a matcap one at 10, 12 is the bare head, and 13 to 20 wear hats.
// Reordering shop.json means going through these rows again, or a change will hit the wrong kind
// of skin and set off a different rule.
const BadShop kBadShops[] = {
    {"a head skin first", [](json& f) { f["skins"][0]["skinType"] = "Head"; },
     "shop.json: skins[0]: skinType: the first skin must be a Body skin"},
    {"a name twice", [](json& f) { f["skins"][3]["name"] = "skinBody-blue"; },
     "shop.json: skins[3]: name: \"skinBody-blue\" names an earlier skin too"},
    {"a nameless skin", [](json& f) { f["skins"][4]["name"] = ""; },
     "shop.json: skins[4]: name: a skin needs a name"},
    {"no first-start body", [](json& f) { f["skins"][0]["name"] = "skinBody-plain"; },
     "shop.json: skins: name: no skin named \"skinBody-orange\""},
    {"a first-start body that can be locked",
     [](json& f) { f["skins"][0]["isDefaultSkin"] = false; },
     "shop.json: skins: skinBody-orange: the first-start Body skin must be"},
    {"a hat on the bare head", [](json& f) { f["skins"][12]["headPrefab"] = "Cap"; },
     "shop.json: skins: skinHead-None: the first-start head skin is a bare head"},
    {"a head skin with a material", [](json& f) { f["skins"][13]["usesMaterial"] = true; },
     "shop.json: skins[13]: usesMaterial: a head skin changes only the hat"},
    {"a head skin with colours", [](json& f) { f["skins"][14]["usesMaterialColor"] = true; },
     "shop.json: skins[14]: usesMaterialColor: a head skin changes only the hat"},
    {"a material skin without one", [](json& f) { f["skins"][10].erase("material"); },
     "shop.json: skins[10]: material: usesMaterial is set but no material is given"},
    {"a bad material", [](json& f) { f["skins"][11]["material"]["shader"] = "Chrome"; },
     "shop.json: skins[11].material: shader"},
    {"a negative price", [](json& f) { f["skins"][2]["price"] = -5; },
     "shop.json: skins[2]: price: -5 is outside 0.."},
    {"a misspelt key",
     [](json& f) {
         // The row stays valid otherwise; the extra key alone has to be reported, not passed over.
         f["skins"][1]["colour"] = json::array({1, 0, 0});
     },
     "shop.json: skins[1]: colour: unknown key"},
    {"a colour out of range",
     [](json& f) {
         // A list of plain numbers becomes a JSON array, here a colour whose first channel is too
         // large.
         f["bodyButtons"]["lockedFillColor"] = {2, 0, 0};
     },
     "shop.json: bodyButtons: lockedFillColor"},
    {"a body skin with a hat", [](json& f) { f["skins"][5]["headPrefab"] = "Crown"; },
     "shop.json: skins[5]: headPrefab: a body skin puts nothing on the head"},
    {"a hat without its flag", [](json& f) { f["skins"][15].erase("usesHeadMountedPrefab"); },
     "shop.json: skins[15]: usesHeadMountedPrefab: must be set exactly when headPrefab"},
    {"more body skins than buttons",
     [](json& f) {
         // A copy, so renaming it leaves skins[1] as it was. The new name keeps the rule on
         // repeated names out of the way, and the thirteenth Body skin is one more than the 12
         // buttons.
         json extra = f["skins"][1];
         extra["name"] = "skinBody-teal";
         f["skins"].push_back(extra);
     },
     "shop.json: skins: bodyButtons: 13 Body skins, but a tab has 12 buttons"},
    {"too few unlock prices",
     [](json& f) {
         // Replaces the whole list; the expected message sets the two prices left against the
         // seven the tab needs.
         f["headButtons"]["unlockButton"]["purchaseAmounts"] = {300, 500};
     },
     "shop.json: headButtons.unlockButton: purchaseAmounts: 2 entries, but the tab's unlocks "
     "need 7"},
    {"a negative unlock price",
     [](json& f) { f["bodyButtons"]["unlockButton"]["purchaseAmounts"][3] = -1; },
     "shop.json: bodyButtons.unlockButton: purchaseAmounts[3]: -1 is outside 0..1000000"},
    {"a roulette without pace",
     [](json& f) { f["bodyButtons"]["unlockButton"]["randomCycleDuration"] = 0; },
     "shop.json: bodyButtons.unlockButton: randomCycleDuration"},
    {"an endless roulette",
     [](json& f) { f["headButtons"]["unlockButton"]["randomCycleCount"] = 100000; },
     "shop.json: headButtons.unlockButton: randomCycleCount"},
    {"a skin table past its bound",
     [](json& f) {
         f["skins"] = json::array();
         // Empty objects will do, because the row looks only for the line about the count: 200
         // entries against a bound of 100.
         for (int i = 0; i < 200; ++i)
             f["skins"].push_back(json::object());
     },
     "shop.json: skins: 200 entries is outside 0..100"},
    {"no skins at all", [](json& f) { f["skins"] = json::array(); },
     "shop.json: skins: at least one Body skin is needed"},
    {"an upgrade that starts free", [](json& f) { f["upgradeButtons"][1]["startingCost"] = 0; },
     "shop.json: upgradeButtons[1]: startingCost"},
    {"an upgrade sold twice", [](json& f) { f["upgradeButtons"][2]["upgradeType"] = "Speed"; },
     "shop.json: upgradeButtons[2]: upgradeType: Speed is sold by an earlier button too"},
    {"an upgrade without a button", [](json& f) { f["upgradeButtons"].erase(1); },
     "shop.json: upgradeButtons: upgradeType: no button sells the Taller upgrade"},
    {"an upgrade of no known type", [](json& f) { f["upgradeButtons"][0]["upgradeType"] = "Jump"; },
     "shop.json: upgradeButtons[0]: upgradeType"},
    {"not an object", [](json& f) { f = json::array(); },
     "shop.json: expected an object, got an array"},
};

// Runs once per row of kBadShops, with the row as its parameter.
class RefusedShop : public testing::TestWithParam<BadShop> {};

TEST_P(RefusedShop, IsReportedWithItsFileItemAndField) {
    json file = shippedShop();
    GetParam().change(file);
    const std::vector<std::string> problems = problemsOf(file);
    // One matching line is enough and others are allowed, since a single edit can break more than
    // one rule. An emptied skin list, for instance, also removes the first-start skins.
    bool found = false;
    for (const std::string& line : problems)
        found = found || line.find(GetParam().problem) != std::string::npos;
    // On failure the whole list is printed beside the wanted text, which shows whether the wording
    // changed or the rule stayed silent.
    EXPECT_TRUE(found) << "wanted: " << GetParam().problem << "\ngot:\n"
                       << testing::PrintToString(problems);
}

// The case names contain spaces, which GoogleTest does not accept in a test name, so they are
// joined into one word. The joined names must stay distinct, or registering the suite fails.
INSTANTIATE_TEST_SUITE_P(Changes, RefusedShop, testing::ValuesIn(kBadShops),
                         [](const auto& test) { return camelName(test.param.name); });

TEST(ShopContent, WithTheHatTemplatesAtHandAnUnknownHatIsNamed) {
    json file = shippedShop();
    file["skins"][14]["headPrefab"] = "Sombrero";
    // Owns the Cap node that the lookup below hands out, so it has to outlive the check.
    eng::World world;
    eng::Node& cap = world.createTemplateNode("Cap");
    const shop_content::HeadPrefabLookup onlyKnown = [&](const std::string& name) -> eng::Node* {
        return name == "Sombrero" ? nullptr : &cap;
    };
    // Compares the full list, unlike the table above: the unknown hat must be named and no known
    // hat may be reported with it.
    EXPECT_EQ(problemsOf(file, onlyKnown),
              std::vector<std::string>{
                  "shop.json: skins[14]: headPrefab: no hat template named \"Sombrero\""});
}

}  // namespace
