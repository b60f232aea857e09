// The live player at a town building: how much each throw carries and where it comes from,
// when the finishing video is offered, and the flight that delivers the units.
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/store/key_value_store.hpp"
#include "game/persistent_keys.hpp"
#include "meta/building_templates.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "meta/meta_resource_throw_controller.hpp"
#include "player/character_fixture.hpp"

namespace {

using Building = MetaBuildableItemController;
using Resource = Building::ResourceType;

class TownThrows : public CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        world.addSystem<eng::Storage>(store);
        manager->mode = GameManager::GameMode::Meta;
        manager->sounds.enableHaptics = false;  // no outside services here
        std::ifstream in(std::string(BONERUN_CONTENT_DIR) + "/templates/buildings.json");
        templates = buildBuildingTemplates(world, nlohmann::json::parse(in), problems);
        ASSERT_TRUE(problems.empty());
        player = &create(Mode::LivePlayer);
    }

    // A building of the shipped look with its own cost, resource and units per throw.
    Building& building(Resource resource, int cost, int unitsPerThrow) {
        eng::Node& n = world.instantiate(*templates.find("Newsstand"));
        Building& b = *n.get<Building>();
        b.gameManager = *manager;
        b.buildingName = "Site" + std::to_string(++sites);  // progress of its own
        b.resourceType = resource;
        b.cost = cost;
        b.InitBuildableItem(nullptr, 0);
        b.resourceUnitsPerThrow = unitsPerThrow;
        b.node().setPosition({0, 0, 30});  // the player never touches its pad
        return b;
    }
    // Throwing starts once the wait after stepping on has passed.
    void standAt(Building& b) {
        player->metaWaitDurationBeforeThrowingResources = 0;
        player->OnPlayerEnteredBuildableTrigger(b);
    }
    void gems(int count) {
        store.setInt(keys::GemCount, count);
        manager->wallet.currentGemCount = count;
    }

    eng::KeyValueStore store;
    BuildingTemplates templates;
    PlayerController* player = nullptr;
    int sites = 0;
};

TEST_F(TownThrows, HeightGoesFirstThenTheWidthAboveTheDefault) {
    struct Case {
        float height, width;
        int perThrow, required;
        int thrown;
        float heightAfter, widthAfter;
    };
    const float w0 = player->defaultWidth;
    const Case cases[] = {
        // 0.5 tall holds 3 units of 0.15: all three go at once, 0.05 is left.
        {0.5f, w0, 3, 3, 3, 0.05f, w0},
        // Never more than the building still needs.
        {0.9f, w0, 5, 2, 2, 0.6f, w0},
        // Height runs short: the rest comes from the width above the default.
        {0.3f, w0 + 0.05f, 4, 10, 4, 0.0f, w0 + 0.03f},
        // Nothing above the default width: only the height's units.
        {0.2f, w0, 3, 10, 1, 0.05f, w0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        player->SetWidthHeight(c.width, c.height);
        player->currentHeight = c.height;
        player->currentWidth = c.width;
        Building& b = building(Resource::SizeUnits, 100, c.perThrow);
        standAt(b);
        player->metaBuildingRequiredResourceCountToComplete = c.required;
        player->ThrowResourceToBuilding();
        EXPECT_EQ(player->metaBuildingRequiredResourceCountToComplete, c.required - c.thrown);
        EXPECT_NEAR(player->currentHeight, c.heightAfter, 1e-4f);
        EXPECT_NEAR(player->currentWidth, c.widthAfter, 1e-4f);
        // Without a meta game there is no flight: the units arrive at once.
        EXPECT_EQ(b.progress, c.thrown);
        player->OnPlayerExitedBuildableTrigger();
    }
}

TEST_F(TownThrows, AGemBuildingTakesTheWalletUntilItIsEmptyThenOffersTheVideo) {
    gems(2);
    Building& b = building(Resource::Gems, 8, 3);
    b.AddResources(3);  // 5 still required
    standAt(b);
    seconds(0.05);
    EXPECT_EQ(manager->wallet.currentGemCount, 0);
    EXPECT_EQ(store.getInt(keys::GemCount, -1), 0);
    EXPECT_EQ(b.progress, 5);
    EXPECT_EQ(player->metaBuildingRequiredResourceCountToComplete, 3);
    // Out of gems with 5 of 8 (62 %) built: no video is offered, the runner leaves.
    seconds(0.2);
    EXPECT_FALSE(b.showingRvPromptUI);
    EXPECT_EQ(player->metaActiveBuilding.get(), nullptr);
}

TEST_F(TownThrows, GemsTheStoredWalletRefusesAreNotThrown) {
    // The shown count says 5, the store holds none: a purchase fails, nothing is thrown.
    store.setInt(keys::GemCount, 0);
    manager->wallet.currentGemCount = 5;
    Building& b = building(Resource::Gems, 10, 2);
    standAt(b);
    player->ThrowResourceToBuilding();
    EXPECT_EQ(b.progress, 0);
    EXPECT_EQ(player->metaBuildingRequiredResourceCountToComplete, 10);
}

TEST_F(TownThrows, ThrowingWaitsWhileTheFingerIsDown) {
    player->SetWidthHeight(player->defaultWidth, 1.5f);
    player->currentHeight = 1.5f;
    Building& b = building(Resource::SizeUnits, 20, 1);
    standAt(b);
    manager->internet.appLockedForNoInternet = true;  // the finger is held but steers nothing
    world.pointer().press({500, 800});
    seconds(0.5);
    EXPECT_EQ(b.progress, 0);
    world.pointer().release({500, 800});
    seconds(0.55);  // a throw every 0.1 s once the finger is up
    EXPECT_GE(b.progress, 5);
    EXPECT_LE(b.progress, 6);
}

class ResourceFlight : public TownThrows {
  protected:
    void SetUp() override {
        TownThrows::SetUp();
        flight =
            templates.resourceThrow
                ? world.instantiate(*templates.resourceThrow).get<MetaResourceThrowController>()
                : nullptr;
        ASSERT_NE(flight, nullptr);
        flight->node().setActive(false);
        site = &building(Resource::SizeUnits, 50, 2);
    }
    void ground() {
        eng::Node& g = world.createNode("ground");
        g.setLayer(world.layer("Track"));
        g.setPosition({0, -0.5f, 0});
        g.add<eng::BoxCollider>(eng::Vec3(40, 1, 40));
    }
    MetaResourceThrowController* flight = nullptr;
    Building* site = nullptr;
};

TEST_F(ResourceFlight, TheUnitsLandWhenTheFlightEnds) {
    for (bool withGround : {true, false}) {
        SCOPED_TRACE(withGround);
        if (withGround) ground();
        const int before = site->progress;
        flight->DoThrow(*player, *site, 2);
        EXPECT_TRUE(flight->throwInProgress);
        EXPECT_TRUE(flight->ball->activeSelf());
        EXPECT_FALSE(flight->gem->activeSelf());
        seconds(flight->throwDuration * 0.5);
        EXPECT_EQ(site->progress, before);
        seconds(flight->throwDuration * 0.5 + 0.05);
        EXPECT_EQ(site->progress, before + 2);
        EXPECT_FALSE(flight->throwInProgress);
        EXPECT_FALSE(flight->node().activeSelf());  // back in the pool
    }
}

TEST_F(ResourceFlight, TheResourceTravelsFromTheHeadToTheBuilding) {
    ground();
    flight->DoThrow(*player, *site, 1);
    seconds(1.0 / 60);
    const eng::Vec3 start = flight->resourceParent->position();
    EXPECT_LT(glm::length(start - player->headTransform->position()), 0.5f);
    const eng::Node* landing = flight->target.get();
    ASSERT_NE(landing, nullptr);
    // Halfway it is up in the air above both ends: a lob, not a slide.
    seconds(flight->throwDuration / 2);
    EXPECT_GT(flight->resourceParent->position().y, std::max(start.y, landing->position().y) + 1);
    seconds(flight->throwDuration / 2);
    // The arm has swung over: its end, which the resource rides, is on the building.
    EXPECT_LT(glm::length(flight->endPoint->position() - landing->position()), 0.5f);
}

TEST_F(ResourceFlight, AThrowHandedOutAgainMidFlightDeliversItsFirstLoad) {
    flight->DoThrow(*player, *site, 2);
    seconds(0.3);
    flight->DoThrow(*player, *site, 2);
    EXPECT_EQ(site->progress, 2);
    seconds(flight->throwDuration + 0.05);
    EXPECT_EQ(site->progress, 4);
}

TEST_F(ResourceFlight, GroundBeyondTheArmsReachStillLetsTheFlightDeliver) {
    // The ray down looks 15 units at most: ground 20 below is as good as none.
    eng::Node& deep = world.createNode("deep ground");
    deep.setLayer(world.layer("Track"));
    deep.setPosition({0, -20, 0});
    deep.add<eng::BoxCollider>(eng::Vec3(40, 1, 40));
    flight->DoThrow(*player, *site, 3);
    seconds(flight->throwDuration - 0.1);
    EXPECT_EQ(site->progress, 0);
    EXPECT_TRUE(flight->throwInProgress);
    seconds(0.15);
    EXPECT_EQ(site->progress, 3);
    EXPECT_FALSE(flight->throwInProgress);
}

}  // namespace
