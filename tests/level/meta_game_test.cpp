// The town: which block a visit builds, pass costs, save names, completion and the block
// template file.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "ambient/rotate_the_object.hpp"
#include "ambient/rotation_controller.hpp"
#include "ambient/ship_controller.hpp"
#include "end_sequence/boss_sequence_controller.hpp"
#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "game/stored_values.hpp"
#include "level/level_controller.hpp"
#include "meta/block_dressing.hpp"
#include "meta/block_templates.hpp"
#include "meta/building_templates.hpp"
#include "meta/meta_block_section_controller.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "meta/meta_game_controller.hpp"
#include "meta/meta_resource_throw_controller.hpp"
#include "platform/local_services.hpp"
#include "support/shipped_content.hpp"

namespace {

using Building = MetaBuildableItemController;
using State = Building::BuildingState;

// Each test gets a fresh engine over an in-memory store, with the shipped building and block
// templates already built. A test writes its saved state into the store first and then calls
// town(), because InitMetaGame picks the block and restores progress from what is stored at that
// moment.
class MetaGame : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<eng::Engine>(store, eng::EngineOptions{});
        services = std::make_unique<platform::LocalServices>(*engine);
        // The building templates come first because the block templates are built out of them.
        // Both report into the same list, which is checked once below.
        buildings =
            buildBuildingTemplates(world(), loadContent("templates/buildings.json"), problems);
        blocks =
            buildBlockTemplates(world(), loadContent("templates/blocks.json"), buildings, problems);
        // A fatal failure in SetUp keeps the test body from running, so broken shipped content
        // shows up here and not as a crash in some test. The message is only evaluated on failure,
        // when there is a first text to read.
        ASSERT_TRUE(problems.empty()) << problems.texts()[0];
        manager = &world().createTemplateNode("GameManager").add<GameManager>();
        panel = &world().createNode("PanelMetaItemsComplete");
        // Hidden at the start, so a test that finds it active knows that completing the block
        // showed it.
        panel->setActive(false);
        manager->ui.panelMetaItemsComplete = *panel;
        // The completion panel needs this mode: the test that switches to Main before the delay is
        // over expects no panel.
        manager->mode = GameManager::GameMode::Meta;
    }
    void TearDown() override {
        // The services were built on the engine, so they have to go before it.
        services.reset();
        engine.reset();
    }
    eng::World& world() { return engine->world(); }

    // A town over the first `templates` block templates, set up for the stored counter.
    MetaGameController& town(size_t templates = 4) {
        // The prefabs, the popup and the manager must be in place before InitMetaGame, which
        // builds the active block straight away. Passing 0 templates gives a town with an empty
        // prefab list, and asking for more than were shipped gives all of them.
        auto& m = world().createNode("MetaGame").add<MetaGameController>();
        for (size_t i = 0; i < templates && i < blocks.blocks.size(); ++i)
            m.metaBlockSectionPrefabs.push_back(eng::Ref<eng::Node>(blocks.blocks[i]));
        m.metaRvButtonPopupPrefab = eng::Ref<eng::Node>(buildings.rvButtonPopup);
        m.gameManager = *manager;
        m.InitMetaGame(nullptr);
        return m;
    }
    // The cost the template file gives the block's building of that name (pass 0).
    int slotCost(size_t templateIndex, const std::string& name) {
        // Children without a slot, such as roads and props, are passed over. The first slot with
        // the name wins, so this cannot tell namesakes apart. No match gives -1, which no expected
        // cost can equal.
        for (eng::Node* child : blocks.blocks[templateIndex]->children())
            if (auto* slot = child->get<MetaBuildingSlot>(); slot && slot->buildingName == name)
                return slot->cost;
        return -1;
    }
    // Pays every building its full cost in list order, including any that is finished already or
    // still waits for another.
    void finishAll(MetaBlockSectionController& block) {
        for (auto& b : block.buildings)
            b->AddResources(b->cost);
    }
    // Runs whole frames of 1/60 s. Adding 0.5 rounds to the nearest count, so 2.8 s gives 168
    // frames even if the product falls a hair below 168.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i)
            engine->frame(1.0 / 60);
    }
    // The default of -1 tells a counter that was never stored from a stored 0.
    int storedIndex() { return store.getInt(keys::CurrentMetaBlockIndex, -1); }

    // Declared ahead of the engine that uses it. Members are destroyed in reverse order, so the
    // store outlives the engine even without TearDown.
    eng::KeyValueStore store;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<platform::LocalServices> services;
    content::Problems problems;
    BuildingTemplates buildings;
    BlockTemplates blocks;
    GameManager* manager = nullptr;
    eng::Node* panel = nullptr;
};

// Nothing is stored here, so this also covers a missing counter being taken as 0.
TEST_F(MetaGame, FirstVisitBuildsBlockZeroFromTemplateZero) {
    MetaGameController& m = town();
    ASSERT_TRUE(m.activeBlock);
    MetaBlockSectionController& block = *m.activeBlock;
    EXPECT_EQ(m.currentBlockIndex, 0);
    EXPECT_EQ(m.currentBlockLoopCount, 0);
    EXPECT_EQ(block.blockName, "block_park_index_0");
    EXPECT_EQ(block.loopCount, 0);
    EXPECT_EQ(block.node().parent(), &m.node());
    EXPECT_EQ(m.playerStartPosition.get(), block.playerJumpTarget.get());
    ASSERT_EQ(block.buildings.size(), 3u);
    EXPECT_EQ(block.buildings[0]->buildingName, "Fountain");
    EXPECT_EQ(block.buildings[0]->cost, 20);
    EXPECT_EQ(block.buildings[0]->resourceType, Building::ResourceType::SizeUnits);
    // The key joins the block name, the save name and a suffix. The block name carries the
    // counter, so the same template in a later pass saves under other keys.
    EXPECT_EQ(block.buildings[1]->SaveKey(), "block_park_index_0_Newsstand_progress");
    EXPECT_EQ(block.buildings[2]->cost, 1);  // the video building
}

// With four templates, counter 9 gives template 1 (9 % 4) in pass 2 (9 / 4), and the block name
// keeps the full 9. Costs grow by the template's cost with each pass, so pass 2 asks for three
// times as much.
TEST_F(MetaGame, CounterPicksTheTemplateAndThePass) {
    struct Case {
        int counter;
        size_t templateIndex;
        int loop;
        std::string blockName;
    };
    for (const Case& c :
         {Case{9, 1, 2, "block_street_index_9"}, Case{3, 3, 0, "block_harbour_index_3"},
          Case{4, 0, 1, "block_park_index_4"}}) {
        store.setInt(keys::CurrentMetaBlockIndex, c.counter);
        MetaGameController& m = town(4);
        ASSERT_TRUE(m.activeBlock) << c.counter;
        MetaBlockSectionController& block = *m.activeBlock;
        EXPECT_EQ(block.blockName, c.blockName);
        EXPECT_EQ(m.currentBlockLoopCount, c.loop) << c.counter;
        for (auto& b : block.buildings) {
            // Video buildings cost 1 in every pass and are left out of the scaling. The others are
            // compared with the cost read from the template's slot.
            const int expected = b->resourceType == Building::ResourceType::RV
                                     ? 1
                                     : slotCost(c.templateIndex, b->buildingName) * (c.loop + 1);
            EXPECT_EQ(b->cost, expected) << c.counter << " " << b->buildingName;
        }
        // The town is removed and three frames run before the next case, so towns do not pile up
        // in the world.
        world().destroy(m.node());
        seconds(0.05);
    }
}

TEST_F(MetaGame, CompletingABlockStoresTheNextIndexAtOnceAndShowsThePanelLater) {
    store.setInt(keys::CurrentMetaBlockIndex, 6);  // block_square in pass 1
    MetaGameController& m = town(4);
    MetaBlockSectionController& block = *m.activeBlock;
    // One finished building out of four must neither complete the block nor move the counter.
    block.buildings[0]->AddResources(block.buildings[0]->cost);
    EXPECT_FALSE(block.blockComplete);
    EXPECT_EQ(storedIndex(), 6);
    // This pays building 0 a second time. The count of 4 below shows that a finished building is
    // not counted again.
    finishAll(block);
    EXPECT_TRUE(block.blockComplete);
    EXPECT_EQ(block.completeBuildingsCount, 4);
    // The next index is stored before any frame has run, so leaving the town during the wait for
    // the panel does not lose the finished block.
    EXPECT_EQ(storedIndex(), 7);
    EXPECT_EQ(store.getInt(keys::BlockComplete("block_square_index_6"), 0), 1);
    EXPECT_TRUE(block.isComplete());
    // Together the two waits put the panel between 2.8 and 3.2 seconds after completion, without
    // tying the test to one exact frame.
    seconds(2.8);
    EXPECT_FALSE(panel->activeSelf());
    seconds(0.4);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(MetaGame, NoPanelWhenTheTownWasLeftBeforeIt) {
    MetaGameController& m = town();
    finishAll(*m.activeBlock);
    EXPECT_EQ(storedIndex(), 1);
    // The mode changes after completion but before the delay runs out. The wait that follows is
    // longer than the 3.2 seconds by which the panel is seen in the test above.
    manager->mode = GameManager::GameMode::Main;
    seconds(3.5);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(MetaGame, ABlockFinishedOnAnEarlierVisitDoesNotCompleteAgain) {
    store.setInt(keys::CurrentMetaBlockIndex, 2);
    // Progress of 1000 is more than these buildings cost, so each one restores as finished.
    for (const char* save : {"Office0", "Office1", "Statue", "Cafe"})
        store.setInt(keys::BuildingProgress("block_square_index_2", save), 1000);
    store.setInt(keys::BlockComplete("block_square_index_2"), 1);
    store.setInt(keys::CurrentMetaBlockIndex, 2);
    MetaGameController& m = town();
    MetaBlockSectionController& block = *m.activeBlock;
    for (auto& b : block.buildings)
        EXPECT_EQ(b->buildingState, State::Complete) << b->GetSaveName();
    // All buildings are complete, yet the flag stays false: it tells of a completion during this
    // visit, not of the state that was restored.
    EXPECT_FALSE(block.blockComplete);
    block.SetBlockComplete();  // its key is set already
    EXPECT_FALSE(block.blockComplete);
    // Completing again would have moved the counter on to 3 and skipped a block the player never
    // built.
    EXPECT_EQ(storedIndex(), 2);
}

TEST_F(MetaGame, NamesakesGetNumberedSaveNamesAndRestoreFromThem) {
    store.setInt(keys::CurrentMetaBlockIndex, 2);
    // Only the second Office has progress. If both shared one save name, or the numbers were
    // swapped, the 20 would turn up on the wrong building.
    store.setInt(keys::BuildingProgress("block_square_index_2", "Office1"), 20);
    MetaGameController& m = town();
    MetaBlockSectionController& block = *m.activeBlock;
    ASSERT_EQ(block.buildings.size(), 4u);
    EXPECT_EQ(block.buildings[0]->GetSaveName(), "Office0");
    EXPECT_EQ(block.buildings[1]->GetSaveName(), "Office1");
    EXPECT_EQ(block.buildings[2]->GetSaveName(), "Statue");
    EXPECT_EQ(block.buildings[0]->progress, 0);
    EXPECT_EQ(block.buildings[1]->progress, 20);
    EXPECT_EQ(block.buildings[1]->buildingState, State::PartiallyComplete);
}

// Numbers count namesakes only, so the Cafe in between does not use one up, and a name that occurs
// once gets no number. The numbers follow list order: reordering a shipped block's namesakes would
// swap their saved progress.
TEST_F(MetaGame, SaveNamesForThreeNamesakesAndAUniqueName) {
    // Owns the buildings that the raw pointers in the list refer to, so it has to live as long as
    // the list is used.
    std::vector<std::unique_ptr<Building>> owned;
    std::vector<Building*> list;
    for (const char* name : {"Office", "Cafe", "Office", "Office"}) {
        owned.push_back(std::make_unique<Building>());
        owned.back()->buildingName = name;
        list.push_back(owned.back().get());
    }
    MetaBlockSectionController::AssignSaveNames(list);
    EXPECT_EQ(list[0]->GetSaveName(), "Office0");
    EXPECT_EQ(list[1]->GetSaveName(), "Cafe");
    EXPECT_EQ(list[2]->GetSaveName(), "Office1");
    EXPECT_EQ(list[3]->GetSaveName(), "Office2");
}

TEST_F(MetaGame, ADependentOpensWhenTheBuildingItWaitsForIsFinished) {
    store.setInt(keys::CurrentMetaBlockIndex, 1);  // block_street: Garage waits for House
    MetaGameController& m = town();
    MetaBlockSectionController& block = *m.activeBlock;
    Building& house = *block.buildings[0];
    Building& garage = *block.buildings[2];
    // Asserted first, because the state changes below mean nothing unless the Garage waits for
    // this very House.
    ASSERT_EQ(garage.dependentOn.get(), &house);
    EXPECT_EQ(garage.buildingState, State::AwaitingDependent);
    house.AddResources(house.cost);
    // Finishing the House only opens the Garage. It still has to be paid for, so the block is not
    // complete yet.
    EXPECT_EQ(garage.buildingState, State::AwaitingStart);
    EXPECT_FALSE(block.blockComplete);
}

TEST_F(MetaGame, BadCounterOrNoTemplatesDoNotCrash) {
    // In C++ -3 % 4 is -3, which is no template index, so a negative counter has to be caught
    // before the remainder is used. The town falls back to block 0.
    store.setInt(keys::CurrentMetaBlockIndex, -3);
    MetaGameController& damaged = town();
    ASSERT_TRUE(damaged.activeBlock);
    EXPECT_EQ(damaged.activeBlock->blockName, "block_park_index_0");
    // With no templates the remainder would be a division by zero. The town opens without a block
    // and its pass stays 0.
    MetaGameController& empty = town(0);
    EXPECT_FALSE(empty.activeBlock);
    EXPECT_EQ(empty.currentBlockLoopCount, 0);
}

TEST_F(MetaGame, AnAbsurdCounterIsDamageAndALateOneCostsWithoutOverflow) {
    struct Case {
        int counter;
        std::string blockName;
        int loop;
    };
    // With four templates this index falls on template 0 in pass kMostTownLoops, the highest pass
    // still accepted. 1 << 28 would be pass 67108864 and is taken as damage, so the town starts
    // again at block 0.
    const int lastSoundIndex = 4 * stored::kMostTownLoops;
    for (const Case& c :
         {Case{1 << 28, "block_park_index_0", 0}, Case{INT_MAX, "block_park_index_0", 0},
          Case{lastSoundIndex, "block_park_index_" + std::to_string(lastSoundIndex),
               stored::kMostTownLoops}}) {
        store.setInt(keys::CurrentMetaBlockIndex, c.counter);
        MetaGameController& m = town(4);
        ASSERT_TRUE(m.activeBlock) << c.counter;
        EXPECT_EQ(m.activeBlock->blockName, c.blockName);
        EXPECT_EQ(m.currentBlockLoopCount, c.loop);
        // A cost multiplied past the range of int could come out negative, which this check would
        // show.
        for (auto& b : m.activeBlock->buildings)
            EXPECT_GE(b->cost, 1) << b->buildingName;
        world().destroy(m.node());
        seconds(0.05);
    }
}

TEST_F(MetaGame, ThrowPoolWraps) {
    auto& m = world().createNode("Throws").add<MetaGameController>();
    eng::Node& prefab = world().createTemplateNode("Throw");
    prefab.add<MetaResourceThrowController>();
    // The prefab and the size have to be set before InitThrowPool, which fills the pool from them.
    m.throwPrefab = prefab;
    m.throwPoolSize = 3;
    m.InitThrowPool();
    MetaResourceThrowController* first = m.GetNextThrow();
    ASSERT_NE(first, nullptr);
    // A throw is handed out already active and pointing back at its town, so the caller has
    // neither to do.
    EXPECT_TRUE(first->node().activeSelf());
    EXPECT_EQ(first->meta.get(), &m);
    m.GetNextThrow();
    m.GetNextThrow();
    // With a pool of three, the fourth request returns the first throw again, although nothing
    // gave it back. A caller must not count on keeping one for longer than the pool takes to go
    // round.
    EXPECT_EQ(m.GetNextThrow(), first);
}

TEST_F(MetaGame, TheVisitIsTimedFromTheLanding) {
    // Draining empties the queue, so the second call cannot find the first visit's event. The -1
    // means that no event was sent, which differs from an honest duration of 0.
    auto duration = [&] {
        for (const nlohmann::json& e : services->events().drain())
            if (e.value("name", "") == "MetaLevelDuration") return e.value("value", -1.0);
        return -1.0;
    };
    MetaGameController& closedInTheAir = town();
    // Three seconds pass without the landing call, so none of them may count.
    seconds(3);
    closedInTheAir.SaveMetaGamePlayDuration();
    EXPECT_EQ(duration(), 0.0);  // never landed: not a second in the town

    MetaGameController& visited = town();
    // The clock starts here and not in InitMetaGame. The comparison allows a small error because
    // the 2 seconds are the sum of 120 inexact frame steps.
    visited.OnMetaGameStartJumpComplete();
    seconds(2);
    visited.SaveMetaGamePlayDuration();
    EXPECT_NEAR(duration(), 2.0, 1e-3);
}

TEST_F(MetaGame, TheLevelStripsDownToTheBossAndTheTown) {
    auto& level = world().createNode("Level").add<LevelController>();
    eng::Node& boss = world().createNode("Boss", &level.node());
    boss.add<BossSequenceController>();
    MetaGameController& meta = town();
    meta.node().setParent(&level.node());
    eng::Node& track = world().createNode("Track", &level.node());
    world().createNode("Gem", &level.node());
    auto& tweens = *world().system<eng::Tweens>();
    // Two tweens are running when the level is stripped: one moves a node that is about to go, the
    // other would call back after a second. Neither may outlive the level.
    tweens.move(track, eng::Vec3(0, 0, 5), 2);
    bool finished = false;
    tweens.after(1, [&] { finished = true; });

    level.PrepareLevelForMetaGame();
    // Long enough for both tweens to have ended by themselves. An active count of 0 alone would
    // then prove nothing, so the flag shows that the callback was cancelled.
    seconds(2);
    // The track and the gem are gone, while the boss and the town keep their order. Fatal, because
    // child(1) below needs a second child.
    ASSERT_EQ(level.node().childCount(), 2u);
    EXPECT_EQ(level.node().child(0), &boss);
    EXPECT_EQ(level.node().child(1), &meta.node());
    EXPECT_FALSE(finished);  // stopped, not run to its end
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(MetaGame, ShippedBlocksLookLikeATownQuarter) {
    ASSERT_GE(blocks.blocks.size(), 4u);
    for (eng::Node* b : blocks.blocks) {
        auto* block = b->get<MetaBlockSectionController>();
        ASSERT_NE(block, nullptr) << b->name();
        EXPECT_TRUE(block->playerJumpTarget) << b->name();
        // Fatal, because the next check reads the first mesh.
        ASSERT_FALSE(block->meshes.empty()) << b->name();
        EXPECT_EQ(block->meshes[0]->node().layer(), world().layer("Track")) << b->name();
        int slots = 0, roads = 0;
        for (eng::Node* child : b->children()) {
            // Each comparison adds 1 when the child has the component and 0 when it has not.
            slots += child->get<MetaBuildingSlot>() != nullptr;
            roads += child->get<MetaRoadController>() != nullptr;
        }
        EXPECT_GE(slots, 3) << b->name();
        EXPECT_GE(roads, 1) << b->name();
    }
}

// A piece of faulty content and where its problem must be reported: the path of the record and the
// field in it. An empty path means the top level of the file.
struct BadContent {
    std::string json;
    std::string path, field;
};

TEST_F(MetaGame, BadBlockContentIsReportedWithFileAndField) {
    // Goes into both blocks of the last case, so that the repeated block name is what is wrong
    // there.
    const std::string okBuilding = R"({"template": "Newsstand", "position": [0, 0]})";
    const BadContent cases[] = {
        {R"({"blocks": 3})", "", "blocks"},
        {R"({"blocks": [{"buildings": [{"template": "Castle"}]}]})", "blocks[0].buildings[0]",
         "template"},
        {R"({"blocks": [{"buildings": []}]})", "blocks[0]", "buildings"},
        {R"({"blocks": [{"buildings": [{"template": "Newsstand", "cost": "lots"}]}]})",
         "blocks[0].buildings[0]", "cost"},
        {R"({"blocks": [{"buildings": [{"template": "Newsstand", "dependsOn": "Mill"}]}]})",
         "blocks[0].buildings[0]", "dependsOn"},
        {R"({"blocks": [{"buildings": [{"template": "Newsstand", "position": [40, 0]}]}]})",
         "blocks[0].buildings[0]", "position"},
        {R"({"blocks": [{"buildings": [
            {"template": "Newsstand", "buildingName": "A", "dependsOn": "B"},
            {"template": "Newsstand", "buildingName": "B", "dependsOn": "A"}]}]})",
         "blocks[0].buildings[0]", "dependsOn"},
        {(R"({"blocks": [{"blockName": "x", "buildings": [)" + okBuilding +
          R"(]}, {"blockName": "x", "buildings": [)" + okBuilding + "]}]}"),
         "blocks[1]", "blockName"},
    };
    for (const BadContent& c : cases) {
        // A new list for each case, so a problem from an earlier one cannot satisfy a later one.
        content::Problems found;
        buildBlockTemplates(world(), nlohmann::json::parse(c.json), buildings, found);
        ASSERT_FALSE(found.empty()) << c.json;
        bool matched = false;
        // One fault may lead to further problems. It is enough that the expected one is among them
        // with the right file, path and field.
        for (const content::Problem& p : found.all())
            matched |= p.file == "templates/blocks.json" && p.path == c.path && p.field == c.field;
        EXPECT_TRUE(matched) << c.json << "\n first: " << found.texts()[0];
    }
}

// A waits for B and B for A, so if both links were kept neither could ever be built and the block
// could not be completed. The ring is reported elsewhere; here the block must still be made with
// at least one building open.
TEST_F(MetaGame, ABrokenDependencyRingStillOpens) {
    content::Problems found;
    BlockTemplates bad = buildBlockTemplates(world(), nlohmann::json::parse(R"({"blocks": [{
        "blockName": "block_ring", "buildings": [
            {"template": "Newsstand", "buildingName": "A", "dependsOn": "B", "position": [-5, 0]},
            {"template": "Newsstand", "buildingName": "B", "dependsOn": "A", "position": [5, 0]}]}]})"),
                                             buildings, found);
    ASSERT_EQ(bad.blocks.size(), 1u);
    // Replaces the shipped blocks, because town() takes its prefabs from this member.
    blocks = bad;
    MetaGameController& m = town(1);
    int open = 0;
    for (auto& b : m.activeBlock->buildings)
        open += b->buildingState != State::AwaitingDependent;
    EXPECT_GE(open, 1);
}

TEST_F(MetaGame, ShippedBlocksAreDressedWithinTheMeshBudget) {
    for (eng::Node* b : blocks.blocks) {
        int props = 0, moving = 0;
        for (eng::Node* child : b->children()) {
            // rfind with position 0 tests whether the name starts with "Prop".
            if (child->name().rfind("Prop", 0) != 0) continue;
            ++props;
            // Movers sit on the parts of a prop and not on the prop itself. A part counts once
            // even if it has several of these components.
            for (eng::Node* part : child->children())
                moving += part->get<Rotate_the_object>() || part->get<RotationController>() ||
                          part->get<ShipController>();
        }
        EXPECT_GE(props, 10) << b->name();
        EXPECT_GE(moving, 1) << b->name();
        // The budget covers the whole block with its buildings, roads and ground, not only the
        // props.
        EXPECT_LE(countMeshes(*b), kBlockMeshBudget) << b->name();
        EXPECT_NE(b->find("Backdrop"), nullptr) << b->name();
    }
}

TEST_F(MetaGame, EveryPropKindIsBuiltFromTheMeshesItCounts) {
    // Goes through the list of names, so a kind added there is tested without a change here. A
    // kind whose declared mesh count differs from what is built fails.
    for (const content::EnumName<PropKind>& kind : enumNames(PropKind{})) {
        // The prop stands at z -8 and the building at z 8, so neither gets in the way of the other
        // and the prop is not refused.
        const std::string json = R"({"blocks": [{"blockName": "b", "buildings": [
            {"template": "Newsstand", "position": [0, 8]}],
            "props": [{"kind": ")" +
                                 std::string(kind.name) + R"(", "position": [0, -8]}]}]})";
        content::Problems found;
        BlockTemplates one =
            buildBlockTemplates(world(), nlohmann::json::parse(json), buildings, found);
        ASSERT_TRUE(found.empty()) << kind.name << ": " << found.texts()[0];
        eng::Node* prop = nullptr;
        // Props are named by their index in the list first, so the only one here starts with
        // "Prop0_".
        for (eng::Node* child : one.blocks[0]->children())
            if (child->name().rfind("Prop0_", 0) == 0) prop = child;
        ASSERT_NE(prop, nullptr) << kind.name;
        EXPECT_EQ(countMeshes(*prop), meshesOf(kind.value)) << kind.name;
    }
}

TEST_F(MetaGame, BadPropsAreReportedWithFileRecordAndFieldAndLeftOut) {
    // The Newsstand at (0, 5) has its plot over z 3..7 and its pad in front, about z 1.75.
    const BadContent cases[] = {
        {R"({"kind": "Castle", "position": [0, -8]})", "blocks[0].props[0]", "kind"},
        {R"({"kind": "Tree", "position": [0, -8], "scale": 30})", "blocks[0].props[0]", "scale"},
        {R"({"kind": "Tree", "position": [0, 5]})", "blocks[0].props[0]", "position"},
        {R"({"kind": "Bench", "position": [0, 1.5]})", "blocks[0].props[0]", "position"},
        {R"({"kind": "Lamp", "position": [30, 0]})", "blocks[0].props[0]", "position"},
        {R"({"kind": "Lamp", "position": [0, -6]})", "blocks[0].props[0]", "position"},
        {R"({"kind": "Lamp", "position": [-6, -11]})", "blocks[0].props[0]", "position"},
        {R"({"kind": "Windmill", "position": [9, -11], "movers": [{"part": "Sails",
            "mover": {"component": "Rotate_the_object"}}]})",
         "blocks[0].props[0].movers[0]", "part"},
        {R"({"kind": "Windmill", "position": [9, -11], "movers": [{"part": "Blades"}]})",
         "blocks[0].props[0].movers[0]", "mover"},
        {R"({"kind": "Boat", "position": [9, -11], "movers": [{"part": "Hull",
            "mover": {"component": "ShipController", "rockAngle": 90}}]})",
         "blocks[0].props[0].movers[0].mover", "rockAngle"},
        {R"({"kind": "Flag", "position": [9, -11], "movers": [{"part": "Cloth",
            "mover": {"component": "Spinner"}}]})",
         "blocks[0].props[0].movers[0].mover", "component"},
    };
    for (const BadContent& c : cases) {
        // The road covers x -12..12 and z -7.5..-4.5, so the lamp at (0, -6) stands on it. The
        // open ground covers x -7.75..-4.25 and z -13.25..-9.75, which catches the lamp at (-6,
        // -11). The mover cases stand at (9, -11), clear of both, so only their movers are at
        // fault.
        const std::string json = R"({"blocks": [{"blockName": "b", "buildings": [
            {"template": "Newsstand", "position": [0, 5]}],
            "roads": [{"center": [0, -6], "size": [24, 3]}],
            "openGround": [{"center": [-6, -11.5], "size": [3.5, 3.5]}],
            "props": [)" + c.json +
                                 "]}]}";
        content::Problems found;
        BlockTemplates one =
            buildBlockTemplates(world(), nlohmann::json::parse(json), buildings, found);
        // A failed match does not stop the loop, so the message below has to cope with an empty
        // list.
        bool matched = false;
        for (const content::Problem& p : found.all())
            matched |= p.file == "templates/blocks.json" && p.path == c.path && p.field == c.field;
        EXPECT_TRUE(matched) << c.json << "\n first: " << (found.empty() ? "" : found.texts()[0]);
        // The block itself still stands.
        EXPECT_EQ(one.blocks.size(), 1u) << c.json;
    }
}

TEST_F(MetaGame, TheFenceAndWaterKeepTheRunnerIn) {
    content::Problems found;
    // The two patches differ in "blocked": the first must get a collider and the second must stay
    // open to walk on.
    BlockTemplates one = buildBlockTemplates(world(), nlohmann::json::parse(R"({"blocks": [{
        "blockName": "b", "fenceStyle": "Hedge",
        "buildings": [{"template": "Newsstand", "position": [0, 5]}],
        "patches": [{"center": [-8, 10], "size": [4, 3], "round": true, "blocked": true},
                    {"center": [8, 10], "size": [4, 3]}]}]})"),
                                             buildings, found);
    ASSERT_TRUE(found.empty()) << found.texts()[0];
    const eng::Node& block = *one.blocks[0];
    const int barrier = world().layer("MetaBarrier");
    // Within this test the name hides the fixture's block templates. A missing node gives false,
    // so a lost fence side fails with its name and is not dereferenced.
    auto blocks = [&](const eng::Node* n) {
        return n && n->layer() == barrier && n->get<eng::BoxCollider>() != nullptr;
    };
    for (const char* side : {"Fence/Back", "Fence/Front", "Fence/Left", "Fence/Right"})
        EXPECT_TRUE(blocks(block.find(side))) << side;
    EXPECT_TRUE(blocks(block.find("GroundDetail/Patch0/Blocker")));
    EXPECT_EQ(block.find("GroundDetail/Patch1/Blocker"), nullptr);
}

TEST_F(MetaGame, PropsPastTheMeshBudgetAreLeftOutAndReported) {
    std::string props;
    // 199 crates are more than the budget has room for. They all share one spot, which is allowed:
    // the first problem found is the budget and not an overlap.
    for (int i = 0; i < 199; ++i)
        props += std::string(i ? "," : "") + R"({"kind": "Crate", "position": [0, -12]})";
    content::Problems found;
    BlockTemplates one = buildBlockTemplates(world(), nlohmann::json::parse(R"({"blocks": [{
        "blockName": "b", "buildings": [{"template": "Newsstand", "position": [0, 5]}],
        "props": [)" + props + "]}]}"),
                                             buildings, found);
    ASSERT_EQ(one.blocks.size(), 1u);
    // Crates are added until the block holds exactly the budget. This equality needs the room left
    // after the building to be a whole number of crates, so changing the crate's meshes can break
    // it.
    EXPECT_EQ(countMeshes(*one.blocks[0]), kBlockMeshBudget);
    ASSERT_FALSE(found.empty());
    // The problem is reported once for the block's list of props and not against the single crate
    // that no longer fitted.
    EXPECT_EQ(found.all()[0].path, "blocks[0]");
    EXPECT_EQ(found.all()[0].field, "props");
}

}  // namespace
