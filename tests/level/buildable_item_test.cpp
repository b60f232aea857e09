// Town buildings: deliveries, stored progress, pass multipliers, states, the video offer
// and the template file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/gfx/text_label.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "meta/building_templates.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "platform/ad_behaviour.hpp"
#include "platform/local_services.hpp"
#include "platform/simulated_ad_network.hpp"
#include "services/ads_controller.hpp"

namespace {

using Building = MetaBuildableItemController;
using State = Building::BuildingState;

// The block as far as a building sees it.
class StandInBlock : public MetaBuildingBlock {
  public:
    // The name is part of the key under which progress is stored, so changing it gives the next
    // building a fresh start.
    std::string name = "block_park_index_0";
    const eng::Node* prompt = nullptr;
    int completions = 0;
    std::string BlockName() const override { return name; }
    void OnBuildingComplete(Building&, bool) override { ++completions; }
    const eng::Node* RvButtonPopupPrefab() const override { return prompt; }
};

// Boots a whole engine with local services over a key-value store. Booting and shutting down are
// separate from SetUp and TearDown so that a test can restart the game on another store.
class BuildableItem : public ::testing::Test {
  protected:
    void SetUp() override { boot(store); }
    void TearDown() override { shutDown(); }

    // Templates and manager live in the engine's world, so each boot builds them anew. The
    // services need the engine first, and the block gets its prompt only once the templates exist.
    void boot(eng::KeyValueStore& s) {
        engine = std::make_unique<eng::Engine>(s, eng::EngineOptions{});
        services = std::make_unique<platform::LocalServices>(*engine);
        templates = buildBuildingTemplates(world(), load(), problems);
        ASSERT_TRUE(problems.empty()) << problems.texts()[0];
        manager = &world().createTemplateNode("GameManager").add<GameManager>();
        manager->ads.controller = world().createNode("Ads").add<AdsController>();
        block.prompt = templates.rvButtonPopup;
    }
    // The services were built on the engine, so they go before it.
    void shutDown() {
        services.reset();
        engine.reset();
    }
    // Reads the real content file, so costs and names used in the tests, such as the Newsstand's
    // 60, depend on it.
    static nlohmann::json load() {
        std::ifstream in(std::string(BONERUN_CONTENT_DIR) + "/templates/buildings.json");
        return nlohmann::json::parse(in);
    }
    eng::World& world() { return engine->world(); }

    // Cost and manager are set before InitBuildableItem, which works out the final cost for the
    // pass and loads stored progress. A cost of -1 keeps the template's own. The name must exist
    // in the content file, as the lookup is not checked.
    Building& spawn(const std::string& name, int loop = 0, int cost = -1) {
        eng::Node& n = world().instantiate(*templates.find(name));
        Building* b = n.get<Building>();
        if (cost > 0) b->cost = cost;
        b->gameManager = *manager;
        b->InitBuildableItem(&block, loop);
        return *b;
    }
    void videoAvailable(bool available) {
        platform::AdBehaviour b;
        if (!available) b.rewarded = platform::RewardedMode::NoFill;
        services->simulatedAds().setBehaviour(b);
    }
    // Adding 0.5 before the cast rounds to the nearest whole frame instead of cutting off, so 2.5
    // s gives 150 frames.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i)
            engine->frame(1.0 / 60);
    }
    static std::string text(const eng::Ref<eng::TextLabel>& l) { return l->text; }

    // Declared before the engine, which is given a reference to it, so it is destroyed after the
    // engine.
    eng::KeyValueStore store;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<platform::LocalServices> services;
    content::Problems problems;
    BuildingTemplates templates;
    GameManager* manager = nullptr;
    StandInBlock block;
};

// Each block opens the same file, starts a new engine on it and shuts that engine down before the
// store closes, since the engine still refers to the store. Progress can therefore only travel
// through the file.
TEST_F(BuildableItem, ProgressSurvivesReopeningTheStore) {
    const auto dir = std::filesystem::temp_directory_path() / "bonerun_buildable_item_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "store.db").string();
    std::filesystem::remove(path);
    shutDown();
    {
        eng::KeyValueStore file(path);
        boot(file);
        Building& b = spawn("Newsstand");  // 60 gems
        b.AddResources(25);
        EXPECT_EQ(file.getInt(keys::BuildingProgress(block.name, "Newsstand"), 0), 25);
        shutDown();
    }
    {
        eng::KeyValueStore file(path);
        boot(file);
        Building& b = spawn("Newsstand");
        EXPECT_EQ(b.progress, 25);
        EXPECT_EQ(b.buildingState, State::PartiallyComplete);
        b.AddResources(10);
        EXPECT_EQ(text(b.triggerProgressText), "35/60");
        // 35 of 60 is 58.3 percent, shown without the fraction.
        EXPECT_EQ(text(b.percentText), "58%");
        shutDown();
    }
    eng::KeyValueStore file(path);
    EXPECT_EQ(file.getInt(keys::BuildingProgress(block.name, "Newsstand"), 0), 35);
    boot(store);
    std::filesystem::remove_all(dir);
}

TEST_F(BuildableItem, CostsAndThrowSizesFollowThePass) {
    struct Case {
        int templateCost, loop, cost, perThrow;
    };
    // The cost grows by one template cost per pass: 100 on pass 2 becomes 300. The throw sizes in
    // these rows fit a fiftieth of the cost rounded up, so 120 gives 3 and a cost of 1 still
    // throws 1.
    for (Case c : {Case{100, 0, 100, 2}, Case{120, 0, 120, 3}, Case{100, 1, 200, 4},
                   Case{100, 2, 300, 6}, Case{1, 0, 1, 1}}) {
        Building& b = spawn("Newsstand", c.loop, c.templateCost);
        EXPECT_EQ(b.cost, c.cost) << c.templateCost << " pass " << c.loop;
        EXPECT_EQ(b.resourceUnitsPerThrow, c.perThrow) << c.templateCost << " pass " << c.loop;
    }
    // A video building costs one unit whatever the template cost and the pass say.
    Building& rv = spawn("Bench", 3, 50);
    EXPECT_EQ(rv.cost, 1);
}

TEST_F(BuildableItem, DeliveriesMoveThroughTheStatesAndCapAtTheCost) {
    Building& b = spawn("Newsstand", 0, 200);
    EXPECT_EQ(b.buildingState, State::AwaitingStart);
    b.AddResources(199);
    EXPECT_EQ(b.buildingState, State::PartiallyComplete);
    // 199 of 200 is 99.5 percent. It is rounded down, so the label does not claim 100 before the
    // building is complete.
    EXPECT_EQ(text(b.percentText), "99%");
    EXPECT_FALSE(b.complete);
    // 199 + 50 would be 249; the surplus is dropped, and the stored value is capped too.
    b.AddResources(50);
    EXPECT_EQ(b.progress, 200);
    EXPECT_EQ(b.buildingState, State::Complete);
    EXPECT_TRUE(b.complete);
    EXPECT_EQ(block.completions, 1);
    EXPECT_EQ(store.getInt(b.SaveKey(), 0), 200);
    EXPECT_FALSE(b.footprintContainer->activeSelf());
    EXPECT_TRUE(b.buildingContainer->activeSelf());
    b.AddResources(5);
    EXPECT_EQ(block.completions, 1);  // completes once
    b.AddResources(-3);               // a bad call changes nothing
    EXPECT_EQ(b.progress, 200);
}

TEST_F(BuildableItem, ADependentShowsOnlyItsTitleUntilTheOtherIsBuilt) {
    Building& house = spawn("Newsstand", 0, 10);
    eng::Node& n = world().instantiate(*templates.find("Fountain"));
    Building& garage = *n.get<Building>();
    garage.gameManager = *manager;
    // The link must be set before InitBuildableItem, which picks the first state from it. That is
    // why spawn() is not used here.
    garage.dependentOn = house;
    garage.InitBuildableItem(&block, 0);
    EXPECT_EQ(garage.buildingState, State::AwaitingDependent);
    EXPECT_FALSE(garage.triggerContainer->activeSelf());
    EXPECT_EQ(text(garage.footprintTitleText), "FOUNTAIN");
    // No frame runs and nothing is called on the garage: finishing the house is enough to release
    // it at once.
    house.AddResources(10);
    EXPECT_EQ(garage.buildingState, State::AwaitingStart);
    EXPECT_TRUE(garage.triggerContainer->activeSelf());
}

TEST_F(BuildableItem, ABuildingStoredCompleteStandsBuiltWithoutTellingTheBlock) {
    store.setInt(keys::BuildingProgress(block.name, "Fountain"), 20);
    Building& b = spawn("Fountain");
    EXPECT_TRUE(b.complete);
    EXPECT_EQ(block.completions, 0);
    // No time passes before this check, so a building loaded as complete skips the animation and
    // hides the parts that belong only to it.
    for (const auto& p : b.parts)
        EXPECT_EQ(p->node().activeSelf(), !p->onlyVisibleDuringAnimation) << p->node().name();
}

TEST_F(BuildableItem, TheFinishOfferNeedsSixtyFivePercentAndAVideo) {
    struct Case {
        int delivered;
        bool video, offered;
    };
    for (Case c : {Case{64, true, false}, Case{65, true, true}, Case{65, false, false}}) {
        videoAvailable(c.video);
        // Every case gets its own block name and so its own save key; otherwise the 64 units
        // stored by the first case would load into the second.
        block.name = "block_" + std::to_string(c.delivered) + (c.video ? "v" : "n");
        Building& b = spawn("Newsstand", 0, 100);
        b.AddResources(c.delivered);
        EXPECT_EQ(b.RvBuildCompleteIsAvailable(), c.offered) << c.delivered << " " << c.video;
    }
    videoAvailable(true);
    block.name = "block_offer";
    Building& b = spawn("Newsstand", 0, 100);
    b.AddResources(65);
    b.OnPlayerEnteredTrigger(nullptr);
    b.ShowRvPromptToCompleteBuilding();
    EXPECT_EQ(text(b.rvPromptBuildText), "+35 完成?");
    EXPECT_EQ(b.rvButtonMode, Building::RvButtonMode::FinishBuilding);
    // The ads side remembers which building the video is for, and the claim clears it again, as
    // the last check shows.
    EXPECT_EQ(manager->ads.activeMetaBuilding.get(), &b);
    b.CompleteRVClaim();
    b.CompleteRVClaim();  // the service answering twice pays once
    seconds(1);
    EXPECT_TRUE(b.complete);
    EXPECT_EQ(b.progress, 100);
    EXPECT_EQ(block.completions, 1);
    EXPECT_EQ(manager->ads.activeMetaBuilding.get(), nullptr);
}

TEST_F(BuildableItem, TheFinishOfferNamesWhatIsMissingOnceThrowsLandAndStopsOncePaid) {
    videoAvailable(true);
    Building& b = spawn("Newsstand", 0, 100);
    b.AddResources(66);
    b.OnPlayerEnteredTrigger(nullptr);
    // The runner ran out with 30 units still in the air.
    b.ShowRvPromptToCompleteBuilding();
    EXPECT_EQ(text(b.rvPromptBuildText), "+34 完成?");
    // Unlike AddResources above, this is the call for a thrown unit that lands. The label follows
    // at once: 66 + 30 delivered leaves 4 to pay.
    b.OnReceivedResource(30);
    EXPECT_EQ(text(b.rvPromptBuildText), "+4 完成?");
    b.CompleteRVClaim();
    // While the paid units are on their way the runner is offered nothing more.
    EXPECT_FALSE(b.RvBuildCompleteIsAvailable());
    seconds(1);
    EXPECT_TRUE(b.complete);
}

TEST_F(BuildableItem, AVideoBuildingIsClaimedWithOneVideo) {
    Building& b = spawn("Bench");
    EXPECT_EQ(text(b.rvPromptBuildText), "建造 BENCH");
    b.OnPlayerEnteredTrigger(nullptr);
    // For a video building, stepping into the trigger opens the prompt by itself; no separate call
    // to show it is made.
    EXPECT_TRUE(b.showingRvPromptUI);
    EXPECT_TRUE(b.rvPromptUiContainer->activeSelf());
    EXPECT_EQ(b.rvButtonMode, Building::RvButtonMode::ClaimBuilding);
    b.CompleteRVClaim();
    EXPECT_FALSE(b.complete);  // paid half a second later
    seconds(1);
    EXPECT_TRUE(b.complete);
    EXPECT_FALSE(b.rvPromptUiContainer->activeSelf());
}

TEST_F(BuildableItem, TheShippedTemplatesCoverEveryResourceAndAssemble) {
    EXPECT_EQ(spawn("Newsstand").resourceType, Building::ResourceType::Gems);
    EXPECT_EQ(spawn("Fountain").resourceType, Building::ResourceType::SizeUnits);
    Building& rv = spawn("Bench");
    EXPECT_EQ(rv.resourceType, Building::ResourceType::RV);
    EXPECT_FALSE(rv.percentText->node().activeSelf());
    Building& b = spawn("Fountain", 0, 2);
    // Guards the index below: with fewer parts the test stops here.
    ASSERT_GE(b.parts.size(), 6u);
    EXPECT_FALSE(b.parts[1]->node().activeSelf());  // waiting to fly in
    b.AddResources(2);
    seconds(2.5);
    // The end of the animation must match what a building loaded as complete shows: the same parts
    // visible, at their built scale.
    for (const auto& p : b.parts) {
        EXPECT_EQ(p->node().activeSelf(), !p->onlyVisibleDuringAnimation) << p->node().name();
        EXPECT_NEAR(p->node().localScale().y, p->builtScale.y, 1e-3f) << p->node().name();
    }
}

// The input holds four mistakes: a zero cost, an unknown resource type, a list entry that is no
// object, and an unknown key. Entry A is still built with its bad values replaced, while the 7
// yields no building, so one template remains.
TEST(BuildingTemplateFile, BadContentIsReportedWithFileAndField) {
    eng::KeyValueStore store;
    eng::Engine engine(store, eng::EngineOptions{});
    content::Problems problems;
    const auto json = nlohmann::json::parse(R"({
        "buildings": [ {"templateName": "A", "cost": 0, "resourceType": "Wood"}, 7 ],
        "extra": 1 })");
    BuildingTemplates t = buildBuildingTemplates(engine.world(), json, problems);
    ASSERT_EQ(t.buildings.size(), 1u);
    EXPECT_EQ(t.buildings[0]->get<Building>()->cost, 100);  // bad value keeps the default
    std::vector<std::string> texts = problems.texts();
    ASSERT_EQ(texts.size(), 4u);
    // File name and field must occur in the same message, so two separate problems cannot satisfy
    // one check together.
    auto has = [&](const std::string& part) {
        for (const auto& s : texts)
            if (s.find("templates/buildings.json") != std::string::npos &&
                s.find(part) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("buildings[0]: cost"));
    EXPECT_TRUE(has("buildings[0]: resourceType"));
    EXPECT_TRUE(has("buildings[1]"));
    EXPECT_TRUE(has("extra"));
}

}  // namespace
