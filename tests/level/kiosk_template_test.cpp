// The kiosk template: what each offer shows on the stand, its figure, and the checks of
// the kiosk file and of the blocks' kiosk records.
#include <nlohmann/json.hpp>
#include <string>

#include "bad_template_case.hpp"
#include "engine/gfx/text_label.hpp"
#include "meta/block_templates.hpp"
#include "meta/building_templates.hpp"
#include "meta/kiosk_templates.hpp"
#include "meta/meta_rv_kiosk_controller.hpp"
#include "player/character_fixture.hpp"
#include "support/shipped_content.hpp"

namespace {

using Kiosk = MetaRvKioskController;
using RvType = Kiosk::KioskRvType;

// Puts the game in Meta mode with a player prefab in the cast, then builds the kiosk from the
// shipped file, which must load without a problem.
class KioskTemplate : public CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        manager->mode = GameManager::GameMode::Meta;
        manager->cast.playerPrefab = eng::Ref<eng::Node>(prefab);
        templates = buildKioskTemplates(world, loadContent("templates/kiosks.json"), problems);
        ASSERT_TRUE(problems.empty()) << problems.texts()[0];
    }
    // A kiosk of that type whose offer has these counts, set up outside any block.
    Kiosk& kiosk(RvType type, int first, int second) {
        // Manager, type and counts go onto the new instance before InitKiosk, and the displays are
        // checked after it. Just the offer of the asked type gets the test's counts; the rest keep
        // the shipped ones.
        Kiosk& k = *world.instantiate(*templates.kiosk).get<Kiosk>();
        k.gameManager = *manager;
        k.rvType = type;
        for (Kiosk::RvTypeProperties& offer : k.rvTypeProperties)
            if (offer.rvType == type) {
                offer.firstUpgradeCount = first;
                offer.secondUpgradeCount = second;
            }
        k.InitKiosk(nullptr);
        return k;
    }
    KioskTemplates templates;
};

// Looks at the node's own flag, not at its parents'. A missing reference counts as hidden, so it
// passes a check for hidden and fails one for shown.
bool shown(const eng::Ref<eng::Node>& n) {
    return n && n->activeSelf();
}

TEST_F(KioskTemplate, EachOfferShowsItsTitleCountsAndPrompt) {
    struct Case {
        const char* name;
        RvType type;
        int first, second;
        const char* title;
        const char* single;  // null: the single display is hidden
        const char* taller;  // the double display's counts; null: hidden
        const char* wider;
        bool caption;
        const char* prompt;
        int figureUnits;
    };
    // In a double offer the first count is the taller part and the second the wider one. The stand
    // shows them apart, while the prompt and the figure use their sum: 2 and 3 give +2, +3 and 5.
    const Case cases[] = {
        {"double 2 and 3", RvType::SizeUp100, 2, 3, "变大!", nullptr, "+2", "+3", false, "变大: +5",
         5},
        {"shipped double", RvType::SizeUp150, 8, 7, "变大!", nullptr, "+8", "+7", false,
         "变大: +15", 15},
        {"taller", RvType::GetTaller125, 13, 0, "变高!", "+13", nullptr, nullptr, false,
         "变高: +13", 13},
        {"wider", RvType::GetWider100, 10, 0, "变胖!", "+10", nullptr, nullptr, false, "变胖: +10",
         10},
        {"keep the size", RvType::KeepSizeOnNextLevel, 0, 0, "保持!", nullptr, nullptr, nullptr,
         true, "保持大小下一关", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kiosk& k = kiosk(c.type, c.first, c.second);
        EXPECT_TRUE(shown(k.footprint));
        EXPECT_EQ(k.titleText->text, c.title);
        // The expected text doubles as the switch: a null means the container must be hidden, and
        // its labels and icons are then not looked at.
        EXPECT_EQ(shown(k.singleUpgradeContainer), c.single != nullptr);
        if (c.single) {
            EXPECT_EQ(k.singleCountText->text, c.single);
            EXPECT_EQ(shown(k.singleTallerIcon), c.type == RvType::GetTaller125);
            EXPECT_EQ(shown(k.singleWiderIcon), c.type == RvType::GetWider100);
        }
        EXPECT_EQ(shown(k.doubleUpgradeContainer), c.taller != nullptr);
        if (c.taller) {
            EXPECT_EQ(k.doubleTallerCountText->text, c.taller);
            EXPECT_EQ(k.doubleWiderCountText->text, c.wider);
        }
        EXPECT_EQ(shown(k.keepSizeSubText), c.caption);
        EXPECT_EQ(k.GetRvPromptTitleText(), c.prompt);
        // The figure wears the offer: boost figures grow by it and count it over the head.
        ASSERT_TRUE(k.playerModel);
        PlayerController& figure = *k.playerModel;
        EXPECT_EQ(figure.playerMode, PlayerController::PlayerMode::MetaKiosk);
        EXPECT_EQ(figure.node().parent(), k.playerPosition.get());
        EXPECT_TRUE(figure.metaCounterContainer->activeSelf());
        EXPECT_EQ(figure.metaCounterText->text, std::to_string(c.figureUnits));
        // The caption marks the keep-size offer, whose figure runs; the boost figures stand idle.
        EXPECT_EQ(figure.playerState, c.caption ? State::Run : State::Idle);
    }
}

TEST_F(KioskTemplate, TheKeepSizeFigureKeepsTurningWhileTheGameRuns) {
    Kiosk& k = kiosk(RvType::KeepSizeOnNextLevel, 0, 0);
    seconds(0.5);
    const float turned = k.playerPosition->localEulerAngles().y;
    // Half a second makes 90 x 0.5 = 45 degrees from a start at 180. The absolute difference
    // accepts either direction, 135 or 225.
    EXPECT_NEAR(std::abs(turned - 180), 45, 3);  // a quarter turn a second
    world.clock().setTimeScale(0);               // a video plays
    seconds(1);
    // Another second at time scale 0 must add nothing, so the turning has to follow the scaled
    // clock.
    EXPECT_NEAR(k.playerPosition->localEulerAngles().y, turned, 1e-3);
}

TEST_F(KioskTemplate, BadKioskFilesAreReportedWithFileRecordAndField) {
    const nlohmann::json shipped = loadContent("templates/kiosks.json");
    struct Case {
        const char* name;
        const char* pointer;  // the JSON pointer changed
        nlohmann::json value;
        const char* path;
        const char* field;
    };
    // The index in the path is that of the changed entry. Giving entry 10 the type SizeUp100 is
    // different: it leaves the type it held without an offer, so the list as a whole is reported,
    // with an empty path.
    const Case cases[] = {
        {"a placement outside the eleven", "/rvTypeProperties/3/rvPlacementName", "MetaSizeUp_300",
         "rvTypeProperties[3]", "rvPlacementName"},
        {"an unknown type", "/rvTypeProperties/0/rvType", "SizeUp999", "rvTypeProperties[0]",
         "rvType"},
        {"an unknown display", "/rvTypeProperties/4/controlsConfig", "IsTaller",
         "rvTypeProperties[4]", "controlsConfig"},
        {"a negative count", "/rvTypeProperties/5/firstUpgradeCount", -3, "rvTypeProperties[5]",
         "firstUpgradeCount"},
        {"a type without an offer", "/rvTypeProperties/10/rvType", "SizeUp100", "",
         "rvTypeProperties"},
        {"a bad colour", "/look/rimColor", "white", "look", "rimColor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps one changed value from leaking into the next.
        nlohmann::json file = shipped;
        // With a pointer, operator[] on a non-const value inserts a key that is absent, so the
        // pointer has to name an existing field; otherwise the case would test an extra key.
        file[nlohmann::json::json_pointer(c.pointer)] = c.value;
        content::Problems found;
        KioskTemplates built = buildKioskTemplates(world, file, found);
        expectOneProblemAt(found, "templates/kiosks.json",
                           BadTemplateCase{c.name, "", c.path, c.field});
        EXPECT_NE(built.kiosk, nullptr);  // the rest of the file still builds
    }
}

TEST_F(KioskTemplate, BadKioskRecordsOfABlockAreReportedWithTheBlockAndField) {
    BuildingTemplates buildings =
        buildBuildingTemplates(world, loadContent("templates/buildings.json"), problems);
    ASSERT_TRUE(problems.empty());
    // A Newsstand (plot 4) at (0, 5): its pad lies in front of it, around (0, 1.75).
    auto block = [](const std::string& kiosks) {
        // Wraps a kiosk list in one block holding that Newsstand, so the expected paths start at
        // blocks[0].
        return nlohmann::json::parse(
            R"({"blocks": [{"buildings": [{"template": "Newsstand", "position": [0, 5]}],
                "kiosks": )" +
            kiosks + "}]}");
    };
    struct Case {
        const char* name;
        const char* kiosks;
        const char* path;
    };
    // Position (6, -6) is free, as the last check shows, so the first two cases fail on their type
    // alone. Of two kiosks too close together, one step apart on each axis, the later one is
    // reported.
    const Case cases[] = {
        {"no type", R"([{"position": [6, -6]}])", "blocks[0].kiosks[0]"},
        {"an unknown type", R"([{"type": "GetTaller300", "position": [6, -6]}])",
         "blocks[0].kiosks[0]"},
        {"outside the block", R"([{"type": "GetTaller100", "position": [11.5, 0]}])",
         "blocks[0].kiosks[0]"},
        {"on a building's pad", R"([{"type": "GetTaller100", "position": [0, 0.5]}])",
         "blocks[0].kiosks[0]"},
        {"on a building's plot", R"([{"type": "GetTaller100", "position": [2, 6]}])",
         "blocks[0].kiosks[0]"},
        {"on another kiosk",
         R"([{"type": "GetTaller100", "position": [6, -6]},
             {"type": "SizeUp100", "position": [7, -5]}])",
         "blocks[0].kiosks[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content::Problems found;
        buildBlockTemplates(world, block(c.kiosks), buildings, found);
        // Guards the indexing below. Just the first problem is compared, so a case may raise more
        // than one.
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.all()[0].file, "templates/blocks.json");
        EXPECT_EQ(found.all()[0].path, c.path) << found.texts()[0];
    }
    // The counter-check: the same free position with a known type must pass, which shows that the
    // refusals above come from the changed values.
    content::Problems clean;
    buildBlockTemplates(world, block(R"([{"type": "GetTaller100", "position": [6, -6]}])"),
                        buildings, clean);
    EXPECT_TRUE(clean.empty()) << clean.texts()[0];
}

}  // namespace
