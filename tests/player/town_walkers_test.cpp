// The town's walkers and pickup rings: the sizes and skins walkers are given, the loop they
// walk, the runner absorbing one, the rings drawn by their chance and spinning on game
// time, and all of it leaving with the level.
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/store/key_value_store.hpp"
#include "game/persistent_keys.hpp"
#include "level/level_controller.hpp"
#include "meta/meta_block_section_controller.hpp"
#include "meta/meta_game_controller.hpp"
#include "meta/meta_pickup_items_ring_controller.hpp"
#include "meta/meta_walker_spawner_controller.hpp"
#include "meta/meta_walker_waypoint_controller.hpp"
#include "player/character_fixture.hpp"
#include "shop/shop_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/pickup_templates.hpp"
#include "track_items/power_up_controller.hpp"

namespace {

using Spawner = MetaWalkerSpawnerController;
using Waypoint = MetaWalkerWaypointController;
using Ring = MetaPickupItemsRingController;
using SkinType = ShopSkin::SkinType;

// The name is what the tests compare to tell which table entry was picked; the type decides
// whether the entry counts as a body skin.
ShopSkin skin(const std::string& name, SkinType type) {
    ShopSkin s;
    s.name = name;
    s.skinType = type;
    s.usesMaterialColor = true;
    return s;
}

// Fixture for a town without a player of its own: it builds the node chain level, meta game,
// block, and the helpers hang spawners and rings under the block. Destroying the level node
// therefore takes them along, which the last test relies on. Tests that need a runner create one
// themselves.
class TownLife : public CharacterTest {
  protected:
    // The base set-up has to run first, because the world, the manager and the character prefab
    // used below come from it.
    void SetUp() override {
        CharacterTest::SetUp();
        world.addSystem<eng::Storage>(store);
        manager->mode = GameManager::GameMode::Meta;
        manager->sounds.enableHaptics = false;  // no outside services here
        manager->cast.playerPrefab = *prefab;
        std::ifstream in(std::string(BONERUN_CONTENT_DIR) + "/templates/pickups.json");
        const PickupTemplates pickups =
            buildPickupTemplates(world, nlohmann::json::parse(in), problems);
        manager->track.gemPrefab = pickups.gemPrefab;
        manager->track.powerupTallerPrefab = pickups.powerupTallerPrefab;
        manager->track.powerupWiderPrefab = pickups.powerupWiderPrefab;
        auto& shop = world.createTemplateNode("Shop").add<ShopController>();
        // Head skins between the body skins: body skins are counted on their own.
        shop.skins = {skin("bodyA", SkinType::Body), skin("hat", SkinType::Head),
                      skin("bodyB", SkinType::Body), skin("crown", SkinType::Head),
                      skin("bodyC", SkinType::Body)};
        manager->ui.shop = shop;
        level = &world.createNode("Level").add<LevelController>();
        level->gameManager = *manager;
        // Level and manager point at each other, so both links are set by hand before anything
        // below the level is built.
        manager->currentLevel = *level;
        meta = &world.createNode("MetaGame", &level->node()).add<MetaGameController>();
        meta->gameManager = *manager;
        meta->level = *level;
        block = &world.createNode("Block", &meta->node()).add<MetaBlockSectionController>();
        block->metaGame = *meta;
    }

    // A spawner under the block at the origin, with a loop through `corners`.
    Spawner& spawner(const std::vector<eng::Vec3>& corners) {
        eng::Node& n = world.createNode("Spawner", &block->node());
        auto& s = n.add<Spawner>();
        s.placeholderMesh = world.createNode("Placeholder", &n);
        // The order of the corners becomes the order of the loop, since waypoints are appended as
        // they are made.
        for (const eng::Vec3& at : corners) {
            eng::Node& w = world.createNode("Waypoint", &n);
            w.setPosition(at);
            auto& waypoint = w.add<Waypoint>();
            waypoint.placeholderMesh = world.createNode("Placeholder", &w);
            s.waypoints.emplace_back(waypoint);
        }
        // Done here as well as through initSpawner because several tests use the spawner's draws
        // or its loop without ever starting its timetable.
        s.HidePlaceholder();
        s.block = *block;
        return s;
    }
    // Item count, radius, height and spin speed stay at the component's defaults. A test that
    // wants another count must set itemCount before InitPickupRing, which fills the ring.
    Ring& ring(Ring::PickupType type, float chance) {
        eng::Node& n = world.createNode("Ring", &block->node());
        n.setPosition({0, 0, 20});
        auto& r = n.add<Ring>();
        r.pickupType = type;
        r.chanceOfInstantiation = chance;
        r.placeholder = world.createNode("Placeholder", &n);
        eng::Node& arm = world.createNode("Rotator", &n);
        r.rotator = arm;
        // The end point is a child of the rotator, so turning the arm carries it round.
        r.endPoint = world.createNode("EndPoint", &arm);
        return r;
    }
    // Makes a walker directly, without a spawner, wearing the table's first skin. With no first
    // waypoint it has nowhere to head for. The wait below runs the world, so a walker that was
    // given a waypoint has already set off when it is returned.
    PlayerController& walker(int heightUnits, int widthUnits, Waypoint* first = nullptr) {
        PlayerController& w = create(Mode::MetaWalker);
        w.ConfigureMetaWalker(heightUnits, widthUnits, manager->ui.shop->skins[0], first);
        seconds(0.3);  // the size tweens settle
        return w;
    }
    // The collider a character touches others with.
    static eng::Collider& bodyOf(PlayerController& p) {
        // Tests hand this collider straight to onTriggerEnter, which plays a touch without moving
        // the two characters together.
        return *p.mainCollider->get<eng::CapsuleCollider>();
    }

    eng::KeyValueStore store;
    LevelController* level = nullptr;
    MetaGameController* meta = nullptr;
    MetaBlockSectionController* block = nullptr;
};

// For a random size the given units are an exclusive upper bound: 3 can draw 0, 1 or 2. If the
// draws are even, 200 of them miss one of the three values with odds of roughly (2/3)^200, so
// comparing the whole set is stable.
TEST_F(TownLife, RandomizedSizesStayBelowTheirBounds) {
    Spawner& s = spawner({});
    const Spawner::SpawnProperties spawn{.heightUnits = 3, .widthUnits = 0, .randomizeSize = true};
    std::set<int> heights;
    for (int i = 0; i < 200; ++i) {
        const Spawner::Size size = s.DrawSize(spawn);
        heights.insert(size.heightUnits);
        EXPECT_EQ(size.widthUnits, 0);  // a bound of 0 draws 0
    }
    EXPECT_EQ(heights, (std::set<int>{0, 1, 2}));
    // Without randomizeSize the units are taken as they are, so here 4 comes back as 4 and not as
    // something below it.
    const Spawner::Size fixed = s.DrawSize({.heightUnits = 4, .widthUnits = 3});
    EXPECT_EQ(fixed.heightUnits, 4);
    EXPECT_EQ(fixed.widthUnits, 3);
}

// Height counts up from 0 and width from the default width. For 5 by 4 units that gives a height
// of 5 * 0.15 = 0.75, a width of 0.15 + 4 * 0.01 = 0.19, and a unit count of 9.
TEST_F(TownLife, AWalkerIsGivenItsUnitsAndZeroHeightUnitsKeepTheStartingHeight) {
    struct Case {
        int heightUnits, widthUnits;
        float height, width;
    };
    const float h = 0.15f, w = 0.01f, w0 = 0.15f;
    for (const Case& c : {Case{0, 0, 0, w0}, Case{0, 2, 0, w0 + 2 * w}, Case{3, 0, 3 * h, w0},
                          Case{5, 4, 5 * h, w0 + 4 * w}}) {
        SCOPED_TRACE(std::to_string(c.heightUnits) + "x" + std::to_string(c.widthUnits));
        PlayerController& p = walker(c.heightUnits, c.widthUnits);
        EXPECT_NEAR(p.currentHeight, c.height, 1e-5f);
        EXPECT_NEAR(p.currentWidth, c.width, 1e-5f);
        EXPECT_EQ(p.GetMetaSizeUnitCount(), c.heightUnits + c.widthUnits);
        EXPECT_EQ(p.playerState, State::Walk);
        EXPECT_TRUE(p.metaCounterContainer->activeSelf());
        // A trigger reports the overlap without blocking, so a runner can pass into a walker
        // instead of being stopped by it.
        EXPECT_TRUE(bodyOf(p).isTrigger());
    }
}

// SkinTableIndex turns a count among body skins into a position in the mixed table. With the order
// bodyA, hat, bodyB, crown, bodyC, a skinIndex of 1 becomes table index 2 and a skinIndex of 2
// becomes 4.
TEST_F(TownLife, SkinIndexCountsOnlyTheBodySkins) {
    Spawner& s = spawner({});
    const auto& table = manager->ui.shop->skins;
    auto worn = [&](Spawner::SpawnProperties spawn) {
        return table[static_cast<size_t>(s.SkinTableIndex(spawn))].name;
    };
    EXPECT_EQ(worn({.skinIndex = 0}), "bodyA");
    EXPECT_EQ(worn({.skinIndex = 1}), "bodyB");
    EXPECT_EQ(worn({.skinIndex = 2}), "bodyC");  // the third body skin, past two head skins
    EXPECT_EQ(worn({.skinIndex = 3}), "bodyA");  // past the body skins: the table's first
    std::set<std::string> random;
    for (int i = 0; i < 100; ++i)
        random.insert(worn({.skinIndex = 1, .randomSkin = true}));
    // A random skin ignores the given skinIndex of 1 and reaches all three body skins, but no head
    // skin.
    EXPECT_EQ(random, (std::set<std::string>{"bodyA", "bodyB", "bodyC"}));
}

TEST_F(TownLife, TheLoopClosesAndAnOverrideIsFollowed) {
    Spawner& s = spawner({{4, 0, 0}, {4, 0, 4}, {0, 0, 4}});
    Waypoint& a = *s.waypoints[0];
    Waypoint& b = *s.waypoints[1];
    Waypoint& c = *s.waypoints[2];
    EXPECT_EQ(a.GetNextWayPoint(), &b);
    EXPECT_EQ(c.GetNextWayPoint(), &a);  // the last leads back to the first
    Waypoint& stranger = world.createNode("Stranger").add<Waypoint>();
    // A waypoint that is not in the spawner's list has no successor; it does not fall back to the
    // first one.
    EXPECT_EQ(s.GetNextWaypoint(stranger), nullptr);

    // b sends walkers straight back to a: the walker goes a, b, a, b ... and never to c.
    b.overrideNextWaypoint = a;
    PlayerController& p = walker(0, 0, &a);
    std::vector<const Waypoint*> visited;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        // The heading is read before the frame and compared after it. A change means the walker
        // has just reached the old heading, so that one is recorded. The list starts with a only
        // because a lies too far off to be reached while walker() lets the sizes settle.
        const Waypoint* heading = p.nextMetaWaypoint.get();
        world.frame(1.0 / 60);
        if (p.nextMetaWaypoint.get() != heading) visited.push_back(heading);
    }
    // Without this the loop below would pass on an empty list. Four entries are the least that
    // show a, b, a, b.
    ASSERT_GE(visited.size(), 4u);
    for (size_t i = 0; i < visited.size(); ++i)
        EXPECT_EQ(visited[i], i % 2 == 0 ? &a : &b) << i;
}

// The waypoints lie far out on one line, so the walker neither arrives nor turns within the second
// measured. Its net displacement then equals the distance walked, which over one second is its
// speed.
TEST_F(TownLife, AWalkerWalksAtItsWalkSpeedAndStandsStillWhileTheGameIsPaused) {
    Spawner& s = spawner({{20, 0, 0}, {-20, 0, 0}});
    PlayerController& p = walker(0, 0, s.waypoints[0].get());
    const eng::Vec3 before = p.node().position();
    seconds(1);
    EXPECT_NEAR(glm::length(p.node().position() - before), p.walkSpeed, 0.05f);
    world.clock().setTimeScale(0);
    const eng::Vec3 paused = p.node().position();
    seconds(1);
    EXPECT_LT(glm::length(p.node().position() - paused), 1e-4f);
}

// Times count from initSpawner. The checks bracket the second release at 3 seconds: 0.05 + 2.9 =
// 2.95 is still one walker, and 0.2 later, at 3.15, there are two.
TEST_F(TownLife, TheTimetableStartsWalkersAtTheSpawnerAndNoWaypointsMeansNoWalkers) {
    Spawner& s = spawner({{5, 0, 0}});
    s.node().setPosition({-5, 0, 0});
    s.spawns = {{.spawnTime = 0, .heightUnits = 2, .widthUnits = 1, .skinIndex = 1},
                {.spawnTime = 3, .heightUnits = 1}};
    s.initSpawner(block);
    EXPECT_FALSE(s.placeholderMesh->activeSelf());
    EXPECT_FALSE(s.waypoints[0]->placeholderMesh->activeSelf());
    seconds(0.05);
    ASSERT_EQ(s.walkers.size(), 1u);
    PlayerController& first = *s.walkers[0];
    EXPECT_EQ(first.node().parent(), &level->node());  // it goes with the level
    EXPECT_EQ(first.playerMode, Mode::MetaWalker);
    EXPECT_EQ(first.currentBodySkin->name, "bodyB");
    EXPECT_EQ(first.nextMetaWaypoint.get(), s.waypoints[0].get());
    // The tolerance leaves room for the few steps the walker takes in the 0.05 seconds since its
    // release.
    EXPECT_LT(glm::length(first.node().position() - eng::Vec3(-5, 0, 0)), 0.1f);
    seconds(2.9);
    EXPECT_EQ(s.walkersReleased, 1);
    seconds(0.2);
    EXPECT_EQ(s.walkersReleased, 2);

    s.initSpawner(block);  // landing again releases no second crowd
    // Longer than the whole timetable, so a restarted one would have released both of its walkers
    // again by now.
    seconds(3.5);
    EXPECT_EQ(s.walkersReleased, 2);

    Spawner& idle = spawner({});
    // The same timetable that released two walkers above, so the missing waypoints are what makes
    // the difference.
    idle.spawns = s.spawns;
    idle.initSpawner(block);
    seconds(3.5);
    EXPECT_EQ(idle.walkersReleased, 0);
}

TEST_F(TownLife, TheRunnerAbsorbsAWalkerOnceAndItIsGoneASecondLater) {
    PlayerController& runner = create(Mode::LivePlayer);
    runner.node().setPosition({50, 0, 0});  // only the contacts made here reach it
    runner.ChangeHeight(1.5f);
    PlayerController& w = walker(4, 3);
    const float height = runner.currentHeight, width = runner.currentWidth;
    // The reference turns false once the node is destroyed, so the test can ask about the walker
    // afterwards without touching w, which is dangling by then.
    eng::Ref<eng::Node> walkerNode(w.node());

    runner.onTriggerEnter(bodyOf(w));
    EXPECT_NEAR(runner.currentHeight, height + 4 * 0.15f, 1e-5f);
    EXPECT_NEAR(runner.currentWidth, width + 3 * 0.01f, 1e-5f);
    EXPECT_FALSE(w.node().activeSelf());
    runner.onTriggerEnter(bodyOf(w));  // a second touch in the same moment takes nothing
    EXPECT_NEAR(runner.currentHeight, height + 4 * 0.15f, 1e-5f);
    seconds(0.9);
    EXPECT_TRUE(walkerNode);
    seconds(0.2);
    EXPECT_FALSE(walkerNode);

    // A walker of no size gives nothing.
    PlayerController& small = walker(0, 0);
    runner.onTriggerEnter(bodyOf(small));
    EXPECT_NEAR(runner.currentHeight, height + 4 * 0.15f, 1e-5f);
    EXPECT_NEAR(runner.currentWidth, width + 3 * 0.01f, 1e-5f);
    // It is used up all the same, even though the runner's size did not change.
    EXPECT_FALSE(small.node().activeSelf());
}

// Of 2000 rings at a chance of 0.25 about 500 should show. The spread of that share is about
// 0.0097, so the tolerance of 0.03 is some three times as wide and accepts 440 to 560 rings.
TEST_F(TownLife, ARingAppearsOnAboutItsChanceOfVisitsAndACertainOneDrawsNothing) {
    int shown = 0;
    const int visits = 2000;
    for (int i = 0; i < visits; ++i) {
        Ring& r = ring(Ring::PickupType::Gem, 0.25f);
        r.itemCount = 1;
        r.InitPickupRing(meta);
        shown += r.node().activeSelf();
        // A ring that loses its draw is switched off and stays uninitialized, so the two flags
        // must agree.
        EXPECT_EQ(r.initialized, r.node().activeSelf());
        world.destroy(r.node());
    }
    EXPECT_NEAR(shown / static_cast<double>(visits), 0.25, 0.03);

    // The first value after the seed is noted, then the seed is set again. Had InitPickupRing
    // drawn a number for a chance of 1, the value read at the end would be the second of the
    // sequence and differ.
    world.random().setSeed(7);
    const float expected = world.random().value();
    world.random().setSeed(7);
    Ring& certain = ring(Ring::PickupType::Gem, 1);
    certain.InitPickupRing(meta);
    EXPECT_TRUE(certain.node().activeSelf());
    EXPECT_EQ(world.random().value(), expected);
}

// Fifteen items share the circle, so neighbours stand 360 / 15 = 24 degrees apart, all at the
// radius from a centre raised above the ring's node by its height.
TEST_F(TownLife, ARingStandsItsItemsEvenlyRoundItsCircleAndSpinsOnGameTime) {
    Ring& r = ring(Ring::PickupType::Taller, 1);
    r.InitPickupRing(meta);
    ASSERT_TRUE(r.initialized);
    EXPECT_EQ(r.ItemsLeft(), 15);
    std::vector<eng::Node*> items;
    for (eng::Node* child : r.node().children())
        if (child->get<PowerUpController>()) items.push_back(child);
    ASSERT_EQ(items.size(), 15u);
    r.InitPickupRing(meta);  // filled once
    EXPECT_EQ(r.ItemsLeft(), 15);
    const eng::Vec3 centre = r.node().position() + eng::Vec3(0, r.height, 0);
    for (size_t i = 0; i < items.size(); ++i) {
        const eng::Vec3 offset = items[i]->position() - centre;
        EXPECT_NEAR(glm::length(offset), r.radius, 1e-3f) << i;
        // The index wraps round, so the gap between the last item and the first is measured too.
        const eng::Vec3 next = items[(i + 1) % items.size()]->position() - centre;
        const float degrees =
            glm::degrees(std::acos(glm::dot(offset, next) / (r.radius * r.radius)));
        EXPECT_NEAR(degrees, 24, 0.05f) << i;
    }
    seconds(1.0 / 60);
    EXPECT_FALSE(r.placeholder->activeSelf());

    const eng::Vec3 before = items[0]->position();
    seconds(1);
    const eng::Vec3 turned = items[0]->position();
    // The arc cosine gives an unsigned angle from 0 to 180 degrees. This checks how far the ring
    // turns in a second, not which way, and works as long as spinSpeed is within that range.
    const float degrees = glm::degrees(
        std::acos(glm::dot(glm::normalize(before - centre), glm::normalize(turned - centre))));
    EXPECT_NEAR(degrees, r.spinSpeed, 1);
    world.clock().setTimeScale(0);  // paused
    seconds(1);
    EXPECT_LT(glm::length(items[0]->position() - turned), 1e-4f);
}

// Items are touched by hand through onTriggerEnter. Each pickup must both reach the runner or the
// wallet and leave its ring, taking ItemsLeft from 15 to 14.
TEST_F(TownLife, InTheTownATallerItemGivesOneUnitAndAGemGoesToTheStoredWallet) {
    PlayerController& runner = create(Mode::LivePlayer);
    Ring& taller = ring(Ring::PickupType::Taller, 1);
    taller.InitPickupRing(meta);
    Ring& gems = ring(Ring::PickupType::Gem, 1);
    gems.InitPickupRing(meta);
    auto firstItem = [](Ring& r) -> eng::Collider& {
        for (eng::Node* child : r.node().children())
            if (auto* c = child->get<eng::SphereCollider>()) return *c;
        ADD_FAILURE() << "no item with a collider";
        return *r.node().children().front()->get<eng::SphereCollider>();
    };
    const int units = runner.GetMetaSizeUnitCount();
    runner.onTriggerEnter(firstItem(taller));
    EXPECT_EQ(runner.GetMetaSizeUnitCount(), units + 1);
    EXPECT_EQ(taller.ItemsLeft(), 14);
    // Stored count and shown count are set to the same 10, so the gem has one clear result: 11 in
    // the store. The default of -1 in the check tells a missing key from a real count.
    store.setInt(keys::GemCount, 10);
    manager->wallet.currentGemCount = 10;
    runner.onTriggerEnter(firstItem(gems));
    EXPECT_EQ(store.getInt(keys::GemCount, -1), 11);
    EXPECT_EQ(gems.ItemsLeft(), 14);
}

// Rings go as descendants of the block, and walkers as direct children of the level node.
TEST_F(TownLife, WalkersAndRingsLeaveWithTheLevel) {
    Spawner& s = spawner({{5, 0, 0}, {-5, 0, 0}});
    // Two entries left at their defaults are both released within the first 0.05 seconds.
    s.spawns = {{}, {}};
    s.initSpawner(block);
    Ring& r = ring(Ring::PickupType::Gem, 1);
    r.InitPickupRing(meta);
    seconds(0.05);
    ASSERT_EQ(s.walkers.size(), 2u);
    // Copied because the spawner sits under the level too, so s and its own list are gone after
    // the destroy.
    std::vector<eng::Ref<PlayerController>> walkers = s.walkers;
    eng::Ref<Ring> ringRef(r);
    world.destroy(level->node());
    seconds(0.05);
    for (const auto& w : walkers)
        EXPECT_FALSE(w);
    EXPECT_FALSE(ringRef);
}

}  // namespace
