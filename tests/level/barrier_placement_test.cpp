// Barrier rows of a layout and the rotating-platform variants of gates and gems, placed on a
// laid track.
#include <algorithm>

#include "barrier_fixture.hpp"
#include "level/level_enum_names.hpp"
#include "level/level_file.hpp"
#include "track_items/crossbar_barrier_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/multiplier_trigger_controller.hpp"
#include "track_items/road_barrier_controller.hpp"
#include "track_items/rotating_bar_controller.hpp"
#include "track_items/rotating_platform_controller.hpp"

namespace {

using eng::Node;
using eng::Vec3;
using Item = LevelController::LevelItem;
using Type = Item::BarrierType;

// Lays the track before each test and keeps the z of the track point at distance 30. The tests
// compare placed objects with trackZ, so they rely on place() using that same distance when it is
// called without one.
class BarrierPlacement : public BarrierFixture {
  protected:
    // The order matters: the base set-up comes first, then the track, and only then the lookup,
    // whose result is used without a null check and so needs a track at distance 30.
    void SetUp() override {
        BarrierFixture::SetUp();
        layTrack();
        trackZ = level->GetTrackPositionFromDistance(30)->position().z;
    }
    // Sets the item type and the barrier type and nothing else, so whatever a test does not fill
    // in afterwards keeps the Item default.
    static Item barrier(Type type) {
        Item item;
        item.itemType = Item::ItemType::Barrier;
        item.barrierType = type;
        return item;
    }
    static std::vector<float> xs(const std::vector<Node*>& nodes) {
        std::vector<float> out;
        for (Node* n : nodes)
            out.push_back(n->position().x);
        return out;
    }
    float trackZ = 0;
};

// The length of x is also the number of objects the row must place, and its entries follow the
// order in which place() returns them.
struct RowCase {
    Type type;
    const char* prefab;  // the template's root name
    std::vector<float> x;
};

// GoogleTest finds this overload through the argument's type when it prints a parameter, so it has
// to stay in the same namespace as RowCase.
void PrintTo(const RowCase& c, std::ostream* out) {
    *out << content::enumName(c.type) << ": " << c.x.size() << " " << c.prefab;
}

class BarrierRows : public BarrierPlacement, public ::testing::WithParamInterface<RowCase> {};

// The x values are compared exactly, in order and number too, while y and z get a small tolerance.
// Exact comparison can hold because 0, 1.5 and 3.25 have exact float values.
TEST_P(BarrierRows, PlaceTheirObjectsInTheirLanesAtTheTrack) {
    const RowCase& c = GetParam();
    std::vector<Node*> placed = place(barrier(c.type));
    EXPECT_EQ(xs(placed), c.x);
    for (Node* n : placed) {
        EXPECT_EQ(n->name(), c.prefab);
        EXPECT_NEAR(n->position().z, trackZ, 1e-4f);
        EXPECT_NEAR(n->position().y, 0, 1e-4f);
        if (auto* road = n->get<RoadBarrierController>()) {
            EXPECT_EQ(road->level.get(), level);
        }
        // The item leaves the size at its default, and that default must still select one of the
        // bar's size variants.
        if (auto* cross = n->get<CrossbarBarrierController>()) {
            EXPECT_TRUE(cross->activeBarrier);
        }
        if (auto* turning = n->get<RotatingBarController>()) {
            EXPECT_TRUE(turning->activeBarrier);
        }
    }
}

// The road barriers share one template and differ in x alone, as do the half-width bars and the
// one-side bars. Crossbars work the other way: left and right have a template of their own, and
// all three stay at x 0. The last argument turns enum names into test names, which must be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(
    Rows, BarrierRows,
    ::testing::Values(
        RowCase{Type::RoadBarrierCenter, "RoadBarrier", {0}},
        RowCase{Type::RoadBarrierLeft, "RoadBarrier", {-1.5f}},
        RowCase{Type::RoadBarrierRight, "RoadBarrier", {1.5f}},
        RowCase{Type::RoadBarriersBothSides, "RoadBarrier", {-1.5f, 1.5f}},
        RowCase{Type::RoadBarrierTwoOnLeft, "RoadBarrier", {-1.5f, 0}},
        RowCase{Type::RoadBarrierTwoOnRight, "RoadBarrier", {0, 1.5f}},
        RowCase{Type::Crossbar, "crossbarBarrierPrefab", {0}},
        RowCase{Type::CrossbarLeft, "crossbarBarrierLeftPrefab", {0}},
        RowCase{Type::CrossbarRight, "crossbarBarrierRightPrefab", {0}},
        RowCase{Type::RotatingBarFullWidth, "rotatingBarFullWidthPrefab", {0}},
        RowCase{Type::RotatingBarHalfWidthLeftSide, "rotationBarHalfWidthCenterPrefab", {-1.5f}},
        RowCase{Type::RotatingBarHalfWidthCenter, "rotationBarHalfWidthCenterPrefab", {0}},
        RowCase{Type::RotatingBarHalfWidthRightSide, "rotationBarHalfWidthCenterPrefab", {1.5f}},
        RowCase{Type::RotatingBarOneSideLeft, "rotationBarHalfWidthOneSidePrefab", {-3.25f}},
        RowCase{Type::RotatingBarOneSideCenter, "rotationBarHalfWidthOneSidePrefab", {0}},
        RowCase{Type::RotatingBarOneSideRight, "rotationBarHalfWidthOneSidePrefab", {3.25f}}),
    [](const auto& c) { return std::string(content::enumName(c.param.type)); });

TEST_F(BarrierPlacement, ABarTakesTheLayoutsSizeHeightAndMotion) {
    Item item = barrier(Type::RotatingBarHalfWidthCenter);
    item.barrierVerticalSize = Item::BarrierVerticalSize::OneQuarter;
    item.height = 0.5f;
    item.oscillate = true;
    item.reverseOscillation = true;
    item.rotating = true;
    item.startingRotation = 90;
    auto& bar = *place(item).at(0)->get<RotatingBarController>();
    // The size selects the variant by index: OneQuarter is the last of the four, at index 3.
    EXPECT_EQ(bar.activeBarrier.get(), bar.barriers[3].get());
    EXPECT_FLOAT_EQ(bar.yPosition->localPosition().y, 2.5f);  // reversed: starts low
    EXPECT_NEAR(bar.rotator->eulerAngles().y, 90, 1e-3f);
    EXPECT_TRUE(bar.rotating);
    EXPECT_TRUE(bar.oscillate);
}

// On the right the layout's flag is inverted, on the left it is passed through. With reverse false
// the right bar gets true and the left bar false; with reverse true it is the other way round.
TEST_F(BarrierPlacement, AOneSideBarOnTheRightSpinsTheOtherWay) {
    for (bool reverse : {false, true}) {
        Item item = barrier(Type::RotatingBarOneSideRight);
        item.rotating = true;
        item.reverseRotation = reverse;
        EXPECT_EQ(place(item).at(0)->get<RotatingBarController>()->reverseRotation, !reverse);
        item.barrierType = Type::RotatingBarOneSideLeft;
        EXPECT_EQ(place(item).at(0)->get<RotatingBarController>()->reverseRotation, reverse);
    }
}

// One type stands for the crossbars and one for each of the three rotating bar templates. A size
// of 7 matches none of the four variants, so the whole object is left out instead of appearing
// without an active barrier.
TEST_F(BarrierPlacement, ASizeOutsideTheFourPlacesNoBar) {
    for (Type type : {Type::Crossbar, Type::RotatingBarFullWidth, Type::RotatingBarOneSideLeft,
                      Type::RotatingBarHalfWidthCenter}) {
        Item item = barrier(type);
        item.barrierVerticalSize = static_cast<Item::BarrierVerticalSize>(7);
        EXPECT_TRUE(place(item).empty());
    }
}

TEST_F(BarrierPlacement, RotatingPlatformsCarryARoadBarrierOnEverySlotOfTheirSet) {
    struct Case {
        Type type;
        size_t count;
    };
    for (Case c : {Case{Type::RotatingPlatform1, 4}, Case{Type::RotatingPlatform2, 6}}) {
        std::vector<Node*> placed = place(barrier(c.type));
        ASSERT_EQ(placed.size(), 1u);  // the barriers ride on the platform
        auto& platform = *placed[0]->get<RotatingPlatformController>();
        EXPECT_EQ(platform.node().position(), Vec3(0, 0, trackZ));
        const auto& slots = c.type == Type::RotatingPlatform1 ? platform.barrierPositions1
                                                              : platform.barrierPositions2;
        std::vector<RoadBarrierController*> riders;
        // The riders are matched with the slots by index, so the barriers must hang under the
        // rotator in the same order as the slot list.
        platform.rotator->getAllInChildren(riders);
        ASSERT_EQ(riders.size(), c.count);
        for (size_t i = 0; i < c.count; ++i) {
            // The parent is the rotator and not the slot, so turning the rotator carries the
            // barrier along; the slot only supplies the pose.
            EXPECT_EQ(riders[i]->node().parent(), platform.rotator.get());
            EXPECT_NEAR(glm::distance(riders[i]->node().position(), slots[i]->position()), 0,
                        1e-4f);
            EXPECT_NEAR(eng::math::angle(riders[i]->node().rotation(), slots[i]->rotation()), 0,
                        1e-2f);
        }
    }
}

// A double uses slots 0 and 2 of the platform, a quad uses 0 to 3 in order. The second gate of a
// double therefore stands on slot 2, not on slot 1, and still carries the second value, 20.
TEST_F(BarrierPlacement, GatesOnAPlatformTakeTheirSlotsAndTheirValues) {
    struct Case {
        Item::MultiplierConfig config;
        std::vector<size_t> slots;
    };
    using Config = Item::MultiplierConfig;
    using Gate = MultiplierTriggerController;
    for (const Case& c :
         {Case{Config::RotatingDouble, {0, 2}}, Case{Config::RotatingQuad, {0, 1, 2, 3}}}) {
        Item item;
        item.itemType = Item::ItemType::Multiplier;
        item.multiplierConfig = c.config;
        // Each gate gets a different value, 10, 20 and so on, so gates in the wrong order show up
        // by value as well as by position.
        for (size_t i = 0; i < c.slots.size(); ++i)
            item.multipliers.push_back(
                {Gate::MultiplierType::Height, Gate::MathOperation::Add, 10 * int(i + 1)});
        std::vector<Node*> placed = place(item);
        ASSERT_EQ(placed.size(), 1u);
        auto& platform = *placed[0]->get<RotatingPlatformController>();
        std::vector<Gate*> gates;
        platform.rotator->getAllInChildren(gates);
        ASSERT_EQ(gates.size(), c.slots.size());
        for (size_t i = 0; i < gates.size(); ++i) {
            const Node& slot = *platform.multiplierPositions[c.slots[i]];
            EXPECT_NEAR(glm::distance(gates[i]->node().position(), slot.position()), 0, 1e-4f) << i;
            EXPECT_EQ(gates[i]->value, 10 * int(i + 1));
            EXPECT_EQ(gates[i]->level.get(), level);  // initialised
            EXPECT_EQ(gates[i]->numberTexts[0]->text, "+" + std::to_string(10 * (i + 1)));
        }
        // Two gates start as the left and right halves of the track.
        if (c.config == Config::RotatingDouble) {
            EXPECT_NEAR(gates[0]->node().position().x, -1.5f, 1e-4f);
            EXPECT_NEAR(gates[1]->node().position().x, 1.5f, 1e-4f);
        }
    }
}

TEST_F(BarrierPlacement, GemsOnAPlatformSitOnEverySlotAndTurnWithIt) {
    Item item;
    item.itemType = Item::ItemType::GemGroup;
    item.gemGroupType = Item::GemGroupType::RotatingPlatform;
    item.gemHeight = 0.4f;
    std::vector<Node*> placed = place(item);
    ASSERT_EQ(placed.size(), 1u);
    auto& platform = *placed[0]->get<RotatingPlatformController>();
    std::vector<GemController*> gems;
    platform.rotator->getAllInChildren(gems);
    ASSERT_EQ(gems.size(), platform.gemPositions.size());
    for (size_t i = 0; i < gems.size(); ++i) {
        const Vec3 slot = platform.gemPositions[i]->position();
        EXPECT_NEAR(glm::distance(gems[i]->node().position(), slot + Vec3(0, 0.4f, 0)), 0, 1e-4f);
        EXPECT_EQ(gems[i]->level.get(), level);
    }
    // Copied by value, because the node moves on during the next second. The item does not set
    // rotating, so the platform has to turn without being asked.
    const Vec3 before = gems[0]->node().position();
    seconds(1);
    EXPECT_GT(glm::distance(gems[0]->node().position(), before), 1);
}

// Builds on the base fixture because curvePositions must be set before the track is laid, and
// BarrierPlacement already lays its track in SetUp.
TEST_F(BarrierFixture, ARoadBarrierOnACurveTakesTheTracksTilt) {
    level->levelPlanner.curvePositions = {40};
    layTrack();
    auto barrier = [] {
        Item item;
        item.itemType = Item::ItemType::Barrier;
        item.barrierType = Type::RoadBarrierLeft;
        return item;
    };
    for (float d = 35; d < 70; d += 1) {
        const Node* pose = level->GetTrackPositionFromDistance(d);
        // Distances without a track pose are skipped, and so are nearly straight ones, where a
        // barrier that ignored the tilt could pass too.
        if (!pose || eng::math::angle(pose->rotation(), eng::math::identity()) < 5) continue;
        const eng::Quat tilt = pose->rotation();
        std::vector<Node*> placed = place(barrier(), d);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_NEAR(eng::math::angle(placed[0]->rotation(), tilt), 0, 1e-2f);
        return;
    }
    // Reached only if no distance qualified, so the test cannot pass without having placed and
    // compared a barrier.
    FAIL() << "no tilted track found";
}

TEST(BarrierLayouts, ALevelOfBarriersPlatformGatesAndPlatformGemsPassesTheChecker) {
    content::Problems problems;
    LevelController level;
    // The multipliers give only a value and the platform barrier only its type, so both the reader
    // and the checker must accept items whose other fields stay at their defaults.
    auto json = nlohmann::json::parse(R"({"levelPlanner": {"items": [
        {"itemType": "Barrier", "barrierType": "RoadBarriersBothSides"},
        {"itemType": "Barrier", "barrierType": "Crossbar", "barrierVerticalSize": "Half",
         "height": 0.5, "oscillate": true},
        {"itemType": "Barrier", "barrierType": "RotatingBarOneSideRight", "rotating": true,
         "startingRotation": 180},
        {"itemType": "Barrier", "barrierType": "RotatingPlatform2"},
        {"itemType": "Multiplier", "multiplierConfig": "RotatingQuad",
         "multipliers": [{"value": 10}, {"value": 20}, {"value": 30}, {"value": 40}]},
        {"itemType": "GemGroup", "gemGroupType": "RotatingPlatform", "gemHeight": 0.5}]}})");
    ASSERT_TRUE(readLevel(json, "barriers.json", level, problems));
    checkLevelLayout(level, "barriers.json", problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems.texts());
}

}  // namespace
