// Target droppers, pools, bombs and bots in the whole game: placement from layout items,
// the runner's contacts with them, their timing, and a level laid from them played through.
#include <algorithm>
#include <cmath>

#include "end_sequence/end_sequence_controller.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "game_fixture.hpp"
#include "player/player_controller.hpp"
#include "track_items/bomb_controller.hpp"
#include "track_items/bot_controller.hpp"
#include "track_items/bot_spawner_controller.hpp"
#include "track_items/dropped_item_container_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/pool_controller.hpp"
#include "track_items/pool_trigger_controller.hpp"
#include "track_items/target_dropper_controller.hpp"

namespace {

using Item = LevelController::LevelItem;
using Type = Item::ItemType;

// Must stay equal to the step the fixture's frames() uses, since the tests turn frame counts into
// seconds with it.
constexpr float kFrame = 1.0f / 60;

// Every test starts from a freshly booted game, then either lays a whole level with startLevel or
// drops single items in front of the running player with placeAhead. The accessors ask the manager
// anew on each call because loading replaces the current level, so a reference taken before
// startLevel must not be used after it.
class Hazards : public GameTest {
  protected:
    void SetUp() override { bootToStart(); }

    LevelController& level() { return *gm().currentLevel; }
    PlayerController& player() { return *gm().cast.player; }
    eng::Pointer& pointer() { return engine->world().pointer(); }

    // The first level laid from `items` (none: an empty track), the runner running straight.
    void startLevel(std::vector<Item> items = {}) {
        // The items go into the catalogue's level, from which LoadLevel builds the one played.
        // They have to be set first: the level that the boot loaded was already laid from the
        // shipped items.
        gm().catalogue.levelTracks[0].levels[0]->get<LevelController>()->levelPlanner.items =
            std::move(items);
        gm().LoadLevel();
        gm().OnPlayerTappedStart();
        // The pointer goes down once and never moves, so it steers nowhere. The 30 frames are half
        // a second of running before the test's own part begins.
        pointer().press({540, 960});
        frames(30);
    }

    // Places one item `ahead` of the runner and returns what it added under the level.
    std::vector<eng::Node*> placeAhead(const Item& item, float ahead, float zPosConversion = 1) {
        // New children are appended, so everything from this index on was added by the call below.
        const size_t before = level().node().childCount();
        // Only lengths inside the item are scaled by zPosConversion; `ahead` is used as given.
        level().GenerateLevelItem(player().node().position().z + ahead, item, zPosConversion);
        std::vector<eng::Node*> added;
        for (size_t i = before; i < level().node().childCount(); ++i)
            added.push_back(level().node().child(i));
        return added;
    }

    // Looks at direct children only. Pickups held in a dropper's containers and bombs on a
    // rotating platform are therefore not found, and several counts below rely on that.
    template <class T>
    std::vector<T*> under(eng::Node& root) {
        std::vector<T*> found;
        for (eng::Node* child : root.children())
            if (T* c = child->get<T>()) found.push_back(c);
        return found;
    }

    // Empties the list as it returns it. A bare call discards earlier sounds, and of two calls in
    // a row the second hears only what started in between.
    std::vector<std::string> heard() { return engine->audio().drainStarted(); }
    static bool has(const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    }
    static int count(const std::vector<std::string>& list, const std::string& name) {
        return static_cast<int>(std::count(list.begin(), list.end(), name));
    }
};

// `dropHeight` is how far the held pickups hang above the place where they come to rest.
Item dropperItem(TargetDropperController::Side side, float height = 2, float dropHeight = 4) {
    Item item;
    item.itemType = Type::TargetDropper;
    item.spaceAfer = 2;
    item.TargetDropperSide = side;
    item.targetDropperHeight = height;
    item.targetDropperItemDropHeight = dropHeight;
    return item;
}

Item gems(int count) {
    Item item;
    item.itemType = Type::GemGroup;
    item.spaceAfer = 6;
    item.gemGroupType = Item::GemGroupType::StraightCenter;
    item.gemCount = count;
    item.gemHeight = 0.6f;
    item.stepSpacing = 1;
    return item;
}

// The space grows with the length so that 4 units are left over: a pool of 8 takes 12.
Item poolItem(float length, float depth) {
    Item item;
    item.itemType = Type::Pool;
    item.spaceAfer = length + 4;
    item.poolLength = length;
    item.poolDepth = depth;
    return item;
}

// The type decides how many nodes one item becomes: ZigZag3 gives eight bombs under the level,
// while Rotating2 gives a single platform carrying its own.
Item bombItem(Item::BombType type) {
    Item item;
    item.itemType = Type::Bomb;
    item.spaceAfer = 10;
    item.bombType = type;
    return item;
}

// In each coordinate x is the offset to the side and y the distance ahead of the spawner.
// Placement limits the first to 2.5 either way and multiplies the second by zPosConversion.
Item spawnerItem(std::vector<eng::Vec2> coordinates) {
    Item item;
    item.itemType = Type::BotSpawner;
    item.spaceAfer = 10;
    item.coordinates = std::move(coordinates);
    return item;
}

TEST_F(Hazards, ADropperHoldsThePickupsThatFollowItAndDropsThemOneAfterAnother) {
    // A pool between the dropper and its gems is passed over; the gate ends the run, so the
    // gems after it stay where they are.
    Item gate;
    gate.itemType = Type::Multiplier;
    gate.spaceAfer = 8;
    gate.multipliers = {Item::MultiplierProperties{}};
    gate.multiplierConfig = Item::MultiplierConfig::SingleLeft;
    startLevel({dropperItem(TargetDropperController::Side::Center, 2, 4), poolItem(4, 1), gems(3),
                gate, gems(2)});
    std::vector<TargetDropperController*> droppers = under<TargetDropperController>(level().node());
    ASSERT_EQ(droppers.size(), 1u);
    TargetDropperController& dropper = *droppers[0];
    // One container for each gem of the first group; the two gems behind the gate are not among
    // them.
    ASSERT_EQ(dropper.itemsToDrop.size(), 3u);
    for (auto& held : dropper.itemsToDrop) {
        // `origin` is the resting place, so the difference in height is exactly the drop height
        // asked for.
        EXPECT_NEAR(held->node().position().y - held->origin.y, 4, 1e-4f);
        EXPECT_NE(held->node().getInChildren<GemController>(), nullptr);
    }
    // The gems after the gate lie on the track (the end sequence's bonus gems lie beyond).
    const float end = level().endSequence->node().position().z;
    // Held gems sit a level deeper, inside their containers, and so are missing from this list.
    // That leaves the two after the gate and those of the end sequence.
    std::vector<GemController*> loose = under<GemController>(level().node());
    EXPECT_EQ(std::count_if(loose.begin(), loose.end(),
                            [end](GemController* g) { return g->node().position().z < end; }),
              2);

    heard();
    // Hit by hand rather than by the runner, which makes frame 0 of the measurement known exactly.
    dropper.OnTargetHit();
    dropper.OnTargetHit();  // a second hit does nothing
    // -1 means not seen yet. Only the first frame that meets the condition is kept, and an item
    // that never moves or lands fails the checks with its -1.
    std::vector<float> started(3, -1), landed(3, -1);
    // Two seconds are enough, as the last item should land after 1.2 s.
    for (int f = 1; f <= 120; ++f) {
        frames(1);
        for (size_t i = 0; i < 3; ++i) {
            const DroppedItemContainerController& held = *dropper.itemsToDrop[i];
            const float above = held.node().position().y - held.origin.y;
            if (started[i] < 0 && above < 4 - 1e-4f) started[i] = f * kFrame;
            if (landed[i] < 0 && above < 1e-4f) landed[i] = f * kFrame;
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        // The first movement shows one frame after the item's start.
        EXPECT_NEAR(started[i], 0.1f * i + kFrame, 1.01f * kFrame) << i;
        // Items start a tenth of a second apart and each falls for one second, so the third starts
        // at 0.2 s and lands at 1.2 s. Sampling once a frame can be off by one frame, and the
        // extra hundredth absorbs float rounding.
        EXPECT_NEAR(landed[i], 1 + 0.1f * i, 1.01f * kFrame) << i;
    }
    const std::vector<std::string> sounds = heard();
    // One ding for two hits shows the second was ignored; the landing sound comes once per item.
    EXPECT_EQ(count(sounds, "TargetHitDing"), 1);
    EXPECT_EQ(count(sounds, "JumpPadEnd"), 3);
}

TEST_F(Hazards, TheRunnerKnocksTheTargetDownByRunningIntoIt) {
    startLevel();
    // The runner is made 3 tall so that it reaches a target set at 1.5.
    player().SetWidthHeight(0.3f, 3);
    frames(2);
    std::vector<eng::Node*> placed =
        placeAhead(dropperItem(TargetDropperController::Side::Center, 1.5f), 4);
    ASSERT_EQ(placed.size(), 1u);
    auto& dropper = *placed[0]->get<TargetDropperController>();
    // Only the container of the chosen side is switched on.
    EXPECT_TRUE(dropper.centerContainer->activeSelf());
    EXPECT_FALSE(dropper.leftSideContainer->activeSelf());
    // The trigger has to sit on the visible target, or hits would register somewhere the player
    // sees nothing.
    EXPECT_NEAR(glm::distance(dropper.trigger->position(), dropper.target->position()), 0, 1e-4f);
    seconds(1.5);
    // Nothing here calls OnTargetHit, so the flag can only come from the runner's contact with the
    // trigger.
    EXPECT_TRUE(dropper.isHit);
}

TEST_F(Hazards, APoolIsStretchedToItsLengthOnTheTrack) {
    startLevel();
    struct Case {
        float length, zPosConversion, centre, water;
    };
    // The length on the track is length times conversion. The centre is 1 shorter and the water
    // 1.5 longer: 10 x 2 = 20 gives 19 and 21.5, and 5 x 1 = 5 gives 4 and 6.5.
    for (Case c : {Case{10, 2, 19, 21.5f}, Case{5, 1, 4, 6.5f}}) {
        std::vector<eng::Node*> placed = placeAhead(poolItem(c.length, 2), 10, c.zPosConversion);
        ASSERT_EQ(placed.size(), 1u);
        auto& pool = *placed[0]->get<PoolController>();
        EXPECT_FLOAT_EQ(pool.centerScalable->localScale().z, c.centre) << c.length;
        EXPECT_FLOAT_EQ(pool.waterMeshTransform->localScale().z, c.water) << c.length;
        EXPECT_FLOAT_EQ(pool.poolLength, c.length * c.zPosConversion);
        // Depth is not scaled, even where the conversion is 2.
        EXPECT_FLOAT_EQ(pool.poolDepth, 2);
        // The far edge is moved to the end of the stretched centre; left where it was, it would
        // gape or overlap on any other length.
        EXPECT_NEAR(glm::distance(pool.farEdge->position(), pool.centerEndPoint->position()), 0,
                    1e-4f);
        EXPECT_FALSE(pool.waterRippleParticles->activeSelf());
    }
}

TEST_F(Hazards, LayingAPoolTurnsOnItsDepthMasksAndTurnsOffTheirDepthWrites) {
    startLevel();
    auto& pool = *placeAhead(poolItem(6, 1), 10)[0]->get<PoolController>();
    // A mask with a masked child, whose own child is left alone.
    eng::World& world = engine->world();
    // Makes a new material on each call. With one shared by all three boxes, turning off depth
    // writes on the mask would change the grandchild too and the check could not tell them apart.
    auto look = [] { return std::make_shared<eng::Material>("mask", eng::ShaderKind::DepthMask); };
    auto box = eng::Mesh::primitive(eng::MeshKind::Box);
    eng::Node& mask = world.createNode("Mask", &pool.node());
    eng::Node& child = world.createNode("Child", &mask);
    eng::Node& grandchild = world.createNode("Grandchild", &child);
    for (eng::Node* n : {&mask, &child, &grandchild})
        n->add<eng::MeshRenderer>(box, look());
    // Starts switched off, so that finding it active later proves InitPool did it.
    mask.setActive(false);
    pool.depthMaskObjects = {mask};
    // Called again by hand because the mask list was replaced after the pool had been laid.
    pool.InitPool(&level(), 1, 6);
    EXPECT_TRUE(mask.activeSelf());
    EXPECT_FALSE(mask.get<eng::MeshRenderer>()->material(0)->writesDepth());
    EXPECT_FALSE(child.get<eng::MeshRenderer>()->material(0)->writesDepth());
    EXPECT_TRUE(grandchild.get<eng::MeshRenderer>()->material(0)->writesDepth());
    // The water and the inside draw before the opening's mask, which draws before the track.
    EXPECT_EQ(pool.waterMesh->material(0)->renderQueue(), PoolController::kRenderQueue);
    for (auto& inside : pool.poolInteriorMeshes)
        EXPECT_EQ(inside->material(0)->renderQueue(), PoolController::kRenderQueue);
}

TEST_F(Hazards, APoolSinksAndSlowsTheRunnerAndItsExitBringsItUpAndBackToRunSpeed) {
    startLevel();
    const float runSpeed = player().runSpeed;
    const float waterSpeed = player().waterSpeed;
    // With equal speeds the slowing and the speeding up could not be seen, and the later checks
    // would pass for nothing.
    ASSERT_NE(runSpeed, waterSpeed);
    const float trackY = player().node().position().y;
    std::vector<eng::Node*> placed = placeAhead(poolItem(14, 1.5f), 3);
    auto& pool = *placed[0]->get<PoolController>();
    heard();
    // Waits for the contact itself, at most two seconds, so that the timings after it count from
    // the entry and not from the placing.
    for (int i = 0; i < 120 && !player().inWater; ++i)
        frames(1);
    ASSERT_TRUE(player().inWater);
    EXPECT_TRUE(has(heard(), "EnterWater"));
    EXPECT_TRUE(pool.playerInPool);
    EXPECT_TRUE(pool.waterRippleParticles->activeSelf());
    auto* enter = pool.nearEdge->getInChildren<PoolTriggerController>();
    // The entry trigger is switched off once used, so the same pool cannot be entered a second
    // time.
    EXPECT_FALSE(enter->node().get<eng::BoxCollider>()->enabled());
    // By 0.8 s both the sinking to the full depth and the slowing are over.
    seconds(0.8);
    EXPECT_NEAR(player().node().position().y, trackY - 1.5f, 1e-3f);
    EXPECT_NEAR(player().currentSpeed, waterSpeed, 1e-3f);
    // The ripples follow the runner.
    EXPECT_NEAR(pool.waterRippleParticles->position().z, player().node().position().z, 1e-3f);

    for (int i = 0; i < 300 && player().inWater; ++i)
        frames(1);
    ASSERT_FALSE(player().inWater);
    EXPECT_TRUE(has(heard(), "ExitWater"));
    EXPECT_FALSE(pool.playerInPool);
    // The waits add up from the exit. At 0.7 s the speed-up has not begun; at 1.3 s it is over,
    // having run from 0.75 to 1.25 s; at 2.1 s the ripples have just stopped.
    seconds(0.7);  // still wading speed
    EXPECT_NEAR(player().currentSpeed, waterSpeed, 1e-3f);
    seconds(0.6);  // the speed-up starts at 0.75 s and takes 0.5 s
    EXPECT_NEAR(player().currentSpeed, runSpeed, 1e-3f);
    EXPECT_NEAR(player().node().position().y, trackY, 1e-3f);
    EXPECT_TRUE(pool.waterRippleParticles->activeSelf());
    seconds(0.8);  // the ripples stop 2 s after the exit
    EXPECT_FALSE(pool.waterRippleParticles->activeSelf());
}

TEST_F(Hazards, ATeamMateInAPoolSinksAndSlowsButStartsNoRipples) {
    startLevel();
    // Far enough ahead that the runner does not get in during the second this test lasts, which
    // would set playerInPool and start the ripples.
    std::vector<eng::Node*> placed = placeAhead(poolItem(10, 2), 20);
    auto& pool = *placed[0]->get<PoolController>();
    eng::Node& copy = engine->world().instantiate(*gm().cast.playerPrefab, &level().node());
    auto& mate = *copy.get<PlayerController>();
    ASSERT_TRUE(mate.InitPlayer(&gm(), PlayerController::PlayerMode::Collectible));
    const float y = mate.node().position().y;
    // Handed to the pool directly, since the mate stands still and would never reach the trigger.
    pool.OnPlayerEnteredPool(mate);
    seconds(1);
    EXPECT_TRUE(mate.inWater);
    EXPECT_NEAR(mate.node().position().y, y - 2, 1e-3f);
    EXPECT_NEAR(mate.currentSpeed, mate.waterSpeed, 1e-3f);
    // The pool's flag and its ripples belong to the main runner; a mate only changes its own
    // height and speed.
    EXPECT_FALSE(pool.playerInPool);
    EXPECT_FALSE(pool.waterRippleParticles->activeSelf());
}

TEST_F(Hazards, ABombHurtsARunnerWithoutAShieldAndAShieldLeavesItArmed) {
    startLevel();
    for (bool shield : {false, true}) {
        // Restored on each pass, because the bomb of the unshielded pass has shrunk the runner.
        player().SetWidthHeight(0.6f, 2);
        player().boosterShieldEnabled = shield;
        frames(2);
        std::vector<eng::Node*> placed = placeAhead(bombItem(Item::BombType::Center), 3);
        ASSERT_EQ(placed.size(), 1u);
        auto& bomb = *placed[0]->get<BombController>();
        EXPECT_FALSE(bomb.explosionParticles->activeSelf());
        // Drops the sounds of the pass before, whose Bomb would otherwise be heard in the shielded
        // one.
        heard();
        seconds(1);
        const std::vector<std::string> sounds = heard();
        // The two outcomes are exact opposites, so each check is written against `shield`: a spent
        // bomb loses its trigger and mesh and shows its explosion, while a shielded contact
        // changes none of these.
        EXPECT_EQ(bomb.hasBeenTriggered, !shield) << shield;
        EXPECT_EQ(bomb.trigger->enabled(), shield) << shield;
        EXPECT_EQ(bomb.explosionParticles->activeSelf(), !shield) << shield;
        EXPECT_EQ(bomb.meshContainerBase->activeSelf(), shield) << shield;
        EXPECT_EQ(has(sounds, "Bomb"), !shield) << shield;
        EXPECT_EQ(has(sounds, "Fizzle"), shield) << shield;
        if (shield) {
            EXPECT_FLOAT_EQ(player().currentHeight, 2);
            EXPECT_FLOAT_EQ(player().currentWidth, 0.6f);
        } else {
            EXPECT_LT(player().currentHeight, 2);
            EXPECT_LT(player().currentWidth, 0.6f);
        }
    }
}

TEST_F(Hazards, BombRowsKeepTheFirstRowsHeightAndASingleBombSlides) {
    startLevel();
    std::vector<eng::Node*> zigZag = placeAhead(bombItem(Item::BombType::ZigZag3), 10, 2);
    ASSERT_EQ(zigZag.size(), 8u);
    const float z0 = zigZag[0]->position().z;
    for (size_t i = 0; i < 8; ++i) {
        // Bombs come in pairs, and the integer division i / 2 gives the row. Rows lie 7.5 x 2 = 15
        // apart, so bombs 2 and 3 are at 15 and the last two at 45.
        EXPECT_NEAR(zigZag[i]->position().z - z0, 7.5f * 2 * static_cast<float>(i / 2), 1e-3f);
        EXPECT_FLOAT_EQ(zigZag[i]->position().y, zigZag[0]->position().y);
    }
    Item sliding = bombItem(Item::BombType::Left);
    sliding.enableBombMovement = true;
    sliding.bombMoveDirection = Item::MovementDirection::LeftToRight;
    // Sixty ahead is past the last zigzag row, which lies 45 beyond a first row laid at 10.
    auto& bomb = *placeAhead(sliding, 60)[0]->get<BombController>();
    EXPECT_TRUE(bomb.enableMovement);
    seconds(0.5);
    EXPECT_GT(bomb.node().position().x, -1.5f);
    std::vector<eng::Node*> platform = placeAhead(bombItem(Item::BombType::Rotating2), 80);
    // The bombs turn with their platform, so they hang below it and only the platform is added to
    // the level.
    ASSERT_EQ(platform.size(), 1u);
    EXPECT_EQ(platform[0]->getInChildren<BombController>() != nullptr, true);
}

TEST_F(Hazards, BotsStandAheadOfTheirSpawnerAtMostTwoAndAHalfToTheSide) {
    startLevel();
    std::vector<eng::Node*> placed = placeAhead(spawnerItem({{4, 5}, {-4, 6}, {1, 7}}), 20, 2);
    // Bots are siblings of their spawner under the level, not its children, and are added after
    // it.
    ASSERT_EQ(placed.size(), 4u);  // the spawner, then its bots
    auto& spawner = *placed[0]->get<BotSpawnerController>();
    ASSERT_EQ(spawner.bots.size(), 3u);
    const eng::Vec3 at = spawner.node().position();
    // From {4, 5}, {-4, 6} and {1, 7}: the sides are limited to 2.5 and not scaled, so 1 stays 1,
    // while the distances double to 10, 12 and 14.
    const float x[] = {2.5f, -2.5f, 1}, ahead[] = {10, 12, 14};
    for (size_t i = 0; i < 3; ++i) {
        const eng::Vec3 bot = spawner.bots[i]->node().position();
        EXPECT_FLOAT_EQ(bot.x, at.x + x[i]) << i;
        EXPECT_FLOAT_EQ(bot.z, at.z + ahead[i]) << i;
        EXPECT_FLOAT_EQ(bot.y, at.y) << i;
    }
}

TEST_F(Hazards, BotsWakeAQuarterSecondApartWhenTheRunnerCrossesTheirSpawner) {
    startLevel();
    // The bots stand 30 beyond the spawner, so the runner crosses it early but does not run into
    // them while their waking is timed.
    std::vector<eng::Node*> placed =
        placeAhead(spawnerItem({{-2, 30}, {-1, 30}, {1, 30}, {2, 30}}), 2);
    auto& spawner = *placed[0]->get<BotSpawnerController>();
    std::vector<float> woke(4, -1);
    float first = -1;
    heard();
    for (int f = 1; f <= 120; ++f) {
        frames(1);
        if (first < 0 && spawner.isActivated) first = f * kFrame;
        for (size_t i = 0; i < 4; ++i)
            if (woke[i] < 0 && spawner.bots[i]->isActive) woke[i] = f * kFrame;
    }
    // Without this stop, a spawner never crossed would leave -1 in both terms, and the first bot's
    // difference would look right.
    ASSERT_GE(first, 0);
    for (size_t i = 0; i < 4; ++i) {
        // Measured from the activation, the fourth bot wakes after 0.75 s.
        EXPECT_NEAR(woke[i] - first, 0.25f * i, 1.01f * kFrame) << i;
        EXPECT_EQ(spawner.bots[i]->mode, BotController::kActiveMode);
    }
    EXPECT_EQ(count(heard(), "BotActivate"), 4);
    // Awake bots face the runner, level.
    const BotController& bot = *spawner.bots[1];
    eng::Vec3 toRunner = player().node().position() - bot.node().position();
    // Height is taken out because bots turn only sideways. A dot product above 0.999 allows less
    // than three degrees between the two directions.
    toRunner.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(toRunner), bot.node().forward()), 0.999f);
    spawner.ActivateBots();  // once only
    EXPECT_EQ(count(heard(), "BotActivate"), 0);
}

TEST_F(Hazards, ARunnerKnocksABotFlyingAndTakesAHit) {
    startLevel();
    player().SetWidthHeight(0.6f, 2);
    frames(2);
    // The spawner is 1 ahead and its bot 3 further on, so the runner wakes the bot before reaching
    // it.
    std::vector<eng::Node*> placed = placeAhead(spawnerItem({{0, 3}}), 1);
    auto& bot = *placed[0]->get<BotSpawnerController>()->bots[0];
    heard();
    seconds(1);
    EXPECT_TRUE(bot.hasBeenThrown);
    EXPECT_TRUE(has(heard(), "BotHit"));
    // Once thrown the bot is no longer awake, and its collider turns from a trigger into a solid
    // one for the flight.
    EXPECT_FALSE(bot.isActive);
    EXPECT_EQ(bot.mode, BotController::kThrownMode);
    ASSERT_TRUE(bot.rb);
    EXPECT_FALSE(bot.collider->isTrigger());
    const float afterHit = player().currentHeight;
    EXPECT_LT(afterHit, 2);
    // Caught up with where it landed, the bot hurts no more.
    player().onTriggerEnter(*bot.collider);
    EXPECT_FLOAT_EQ(player().currentHeight, afterHit);
    EXPECT_FALSE(has(heard(), "BotHit"));
    seconds(4);
    // The bot is switched off, not destroyed, so the reference to it still holds here.
    EXPECT_FALSE(bot.node().activeSelf());
}

TEST_F(Hazards, ALevelLaidFromHazardsIsPlayedThroughAndLeavesNothingBehind) {
    Item sliding = bombItem(Item::BombType::Right);
    sliding.enableBombMovement = true;
    sliding.bombMoveDirection = Item::MovementDirection::RightToLeft;
    startLevel({dropperItem(TargetDropperController::Side::Left), gems(4),
                dropperItem(TargetDropperController::Side::Right), gems(2), poolItem(8, 1.5f),
                bombItem(Item::BombType::ZigZag1), spawnerItem({{-1, 6}, {0, 8}, {1, 10}}),
                bombItem(Item::BombType::Rotating1), sliding});
    // Four from the zigzag and the sliding one.
    EXPECT_EQ(under<BombController>(level().node()).size(), 5u);  // the platform holds the rest
    EXPECT_EQ(under<BotController>(level().node()).size(), 3u);
    // Each dropper must have claimed the gems laid straight after it.
    for (TargetDropperController* d : under<TargetDropperController>(level().node()))
        EXPECT_FALSE(d->itemsToDrop.empty());
    // Checked first because the loop below ends at once in any other state. It steps at most 40 s
    // of frames.
    ASSERT_EQ(gm().state, GameManager::GameState::InPlay);
    for (int i = 0; i < 60 * 40 && gm().state == GameManager::GameState::InPlay; ++i)
        frames(1);
    EXPECT_EQ(gm().state, GameManager::GameState::Complete);

    // The next level takes the hazards of this one with it.
    eng::Ref<LevelController> old = gm().currentLevel;
    // `old` is a reference that turns false when its level is destroyed, so holding it does not
    // keep the level alive.
    startLevel();
    // Gives the destruction of the old level time to be carried out before it is looked for.
    frames(2);
    EXPECT_FALSE(old);
    EXPECT_TRUE(under<BombController>(level().node()).empty());
}

}  // namespace
