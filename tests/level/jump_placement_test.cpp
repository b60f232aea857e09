// Jump pads and brick walls laid from layout items: the pad's jump length, flight time and
// the objects strung along its arc; the wall's bricks, flip points and gem arc; and the
// jump templates' refused values.
#include <cmath>

#include "barrier_fixture.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "level/bad_template_case.hpp"
#include "track_items/brick_wall_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/jump_pad_controller.hpp"
#include "track_items/jump_templates.hpp"

namespace {

using eng::Vec3;
using Item = LevelController::LevelItem;
using nlohmann::json;

// Lays a track whose jump prefabs come from the shipped file and whose power-ups come from an
// empty object, so the distances expected below have to match the shipped values as well as the
// code.
class JumpPlacement : public BarrierFixture {
  protected:
    // The base set-up goes first because the manager and world used here come from it, and the
    // track is laid last, once the prefabs are assigned.
    void SetUp() override {
        BarrierFixture::SetUp();
        JumpTemplates jumps =
            buildJumpTemplates(world(), shipped("templates/jumps.json"), problems);
        ASSERT_TRUE(problems.empty()) << problems.texts().front();
        manager->track.jumpPadPrefab = jumps.jumpPadPrefab;
        manager->track.brickWallPrefab = jumps.brickWallPrefab;
        manager->track.powerupTallerPrefab =
            buildPickupTemplates(world(), json::object(), problems).powerupTallerPrefab;
        manager->track.powerupShorterPrefab =
            buildPickupTemplates(world(), json::object(), problems).powerupShorterPrefab;
        layTrack();
    }

    static Item pad(float distance, int gems, float offset) {
        Item item;
        item.itemType = Item::ItemType::JumpPad;
        item.padPosition = Item::JumpPadPosition::Center;
        item.jumpDistance = distance;
        item.jumpGemCount = gems;
        item.gemVerticalOffset = offset;
        return item;
    }
    static Item wall(int height, int gems, float gemDistance = 1) {
        Item item;
        item.itemType = Item::ItemType::BrickWall;
        item.brickWallHeight = height;
        item.brickWallGemCount = gems;
        item.brickWallGemDistance = gemDistance;
        return item;
    }

    // Picks the components of one type off the placed nodes, keeping their order and skipping
    // nodes without one, so gems[0] is the first gem in the list place() returned. The pointers
    // are borrowed from those nodes.
    template <class T>
    static std::vector<T*> found(const std::vector<eng::Node*>& added) {
        std::vector<T*> out;
        for (eng::Node* n : added)
            if (T* c = n->get<T>()) out.push_back(c);
        return out;
    }
};

// Compares axis by axis within 0.001, for positions and Euler angles alike. Angles are taken as
// plain numbers, so 360 does not pass for 0.
void expectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(JumpPlacement, APadOfTenFliesOneAndAHalfSecondsWithItsGemsOnTheQuartersOfTheArc) {
    std::vector<eng::Node*> added = place(pad(10, 3, 2));
    std::vector<JumpPadController*> pads = found<JumpPadController>(added);
    ASSERT_EQ(pads.size(), 1u);
    JumpPadController& p = *pads[0];
    EXPECT_FLOAT_EQ(p.jumpDuration, 1.5f);
    // Distances are measured from the take-off point, which keeps the expectations free of where
    // along the track the pad was laid.
    const Vec3 start = p.startingPoint->position();
    EXPECT_FLOAT_EQ(start.x, 0);
    expectNear(p.landingPadMesh->position(), start + Vec3(0, 0, 10), "landing plate");
    expectNear(p.pivot->position(), start + Vec3(0, 0, 5), "arc centre");
    expectNear(p.pivot->eulerAngles(), Vec3(0), "arc reset after laying");

    std::vector<GemController*> gems = found<GemController>(added);
    ASSERT_EQ(gems.size(), 3u);
    // A half circle of radius 5 from take-off over the top to the landing, 2 above it.
    const float r = 5, s = r * std::sqrt(0.5f);
    // Three gems cut the 180 degrees into four steps of 45. With s = 3.536 the first gem is 3.536
    // + 2 = 5.536 up and 5 - 3.536 = 1.464 ahead; the third is at the same height, 8.536 ahead.
    expectNear(gems[0]->node().position(), start + Vec3(0, s + 2, 5 - s), "45°");
    expectNear(gems[1]->node().position(), start + Vec3(0, r + 2, 5), "90°, the top");
    expectNear(gems[2]->node().position(), start + Vec3(0, s + 2, 5 + s), "135°");
}

TEST_F(JumpPlacement, PadsStandInTheirLanesAndPowerUpsReplaceTheGemsInRuns) {
    using Lane = Item::JumpPadPosition;
    // The first entry spells out std::pair, which settles the element type for the two braced
    // entries.
    for (auto [lane, x] :
         {std::pair{Lane::Left, -1.75f}, {Lane::Center, 0.0f}, {Lane::Right, 1.75f}}) {
        Item item = pad(8, 0, 1);
        item.padPosition = lane;
        std::vector<JumpPadController*> pads = found<JumpPadController>(place(item));
        ASSERT_EQ(pads.size(), 1u);
        EXPECT_FLOAT_EQ(pads[0]->node().position().x, x);
    }
    using Kind = PowerUpController::PowerUpType;
    Item item = pad(8, 3, 1);
    // The counts are runs in order along the arc: two Taller, then one Shorter, 2 + 1 filling the
    // three places jumpGemCount asks for.
    item.jumpAltObjectTypes = {{Kind::Taller, 2}, {Kind::Shorter, 1}};
    std::vector<eng::Node*> added = place(item);
    std::vector<PowerUpController*> powerUps = found<PowerUpController>(added);
    EXPECT_TRUE(found<GemController>(added).empty());
    ASSERT_EQ(powerUps.size(), 3u);
    EXPECT_EQ(powerUps[0]->powerupType, Kind::Taller);
    EXPECT_EQ(powerUps[1]->powerupType, Kind::Taller);
    EXPECT_EQ(powerUps[2]->powerupType, Kind::Shorter);
    // Power-ups sit on the arc itself: the middle one at its top.
    const Vec3 start = found<JumpPadController>(added)[0]->startingPoint->position();
    // A jump of 8 has radius 4, so the top is 4 up and 4 ahead. The pad's gemVerticalOffset of 1
    // is not added here, although the gems of the test above do carry their offset.
    expectNear(powerUps[1]->node().position(), start + Vec3(0, 4, 4), "top of the arc");
}

TEST_F(JumpPlacement, AWallOfThreeRowsHasEighteenBricksPlusItsCapsAndFlipsOverItsTop) {
    std::vector<BrickWallController*> walls = found<BrickWallController>(place(wall(3, 0)));
    ASSERT_EQ(walls.size(), 1u);
    BrickWallController& w = *walls[0];
    ASSERT_EQ(w.wallCaps.size(), 3u);
    // The caps come first in wallCubes, then six bricks a row: 3 x 6 = 18, and 21 with the caps.
    ASSERT_EQ(w.wallCubes.size(), 18u + 3u);
    const Vec3 start = w.jumpStartPoint->position();
    const float wallZ = start.z + w.wallPadDistance;
    for (size_t i = 3; i < w.wallCubes.size(); ++i) {
        const eng::Node& brick = *w.wallCubes[i];
        // Undoes the laying order, which goes along a row and then up. For i = 10, 10 - 3 = 7
        // gives row 1 and column 1, so that brick is centred at x -1.5 and y 1.5.
        const int row = static_cast<int>(i - 3) / 6, column = static_cast<int>(i - 3) % 6;
        expectNear(brick.position(), Vec3(-2.5f + column, 0.5f + row, wallZ), "brick");
        ASSERT_NE(brick.get<eng::RigidBody>(), nullptr);
        EXPECT_TRUE(brick.get<eng::RigidBody>()->isKinematic());
    }
    EXPECT_NEAR(w.wallCapsContainer->position().y, 3, 1e-4f);
    EXPECT_FLOAT_EQ(w.wallTrigger->localScale().y, 3);
    expectNear(w.pivot->position(), Vec3(0, 3 + w.pivotPaddingAboveWall, wallZ), "flip top");
    // Take-off and landing mirror each other about the wall: with a wallPadDistance of 2, the wall
    // is 2 ahead and the landing 4.
    expectNear(w.landingPoint->position(), start + Vec3(0, 0, 2 * w.wallPadDistance), "landing");
    // The contact handler finds the wall above both triggers.
    EXPECT_EQ(w.jumpPadMesh->parent(), &w.node());
    EXPECT_EQ(w.wallTrigger->parent()->parent(), &w.node());
}

TEST_F(JumpPlacement, AWallsGemsLieOnAHalfCircleOverItsTop) {
    std::vector<eng::Node*> added = place(wall(2, 2, 1.5f));
    std::vector<GemController*> gems = found<GemController>(added);
    ASSERT_EQ(gems.size(), 2u);
    const BrickWallController& w = *found<BrickWallController>(added)[0];
    const Vec3 centre = w.gemPivot->position();
    EXPECT_GT(centre.y, 2);
    // Both gems sit 45 degrees above the horizontal, 90 degrees apart: 1.5 x 0.7071 = 1.061 up and
    // 1.061 to either side. Thirds of the half circle would instead give 1.299 and 0.75.
    const float s = 1.5f * std::sqrt(0.5f);
    expectNear(gems[0]->node().position(), centre + Vec3(0, s, -s), "plate side");
    expectNear(gems[1]->node().position(), centre + Vec3(0, s, s), "landing side");
}

// Zero gems is the edge case for the spacing along the arcs. Besides placing nothing, it must
// leave the pivots unturned and the wall's arc point at its local origin.
TEST_F(JumpPlacement, NoGemsPlacesNoneAndLeavesTheArcsAlone) {
    std::vector<eng::Node*> padAdded = place(pad(10, 0, 2));
    std::vector<eng::Node*> wallAdded = place(wall(2, 0));
    EXPECT_TRUE(found<GemController>(padAdded).empty());
    EXPECT_TRUE(found<GemController>(wallAdded).empty());
    const JumpPadController& p = *found<JumpPadController>(padAdded)[0];
    expectNear(p.pivot->eulerAngles(), Vec3(0), "pad arc");
    const BrickWallController& w = *found<BrickWallController>(wallAdded)[0];
    expectNear(w.gemPivot->localEulerAngles(), Vec3(0), "wall arc");
    expectNear(w.gemEndPoint->localPosition(), Vec3(0), "wall arc point");
}

using BadCase = BadTemplateCase;

class BadJumpJson : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadJumpJson, IsReportedAndTheTemplatesStillBuild) {
    eng::World world;
    content::Problems problems;
    JumpTemplates t = buildJumpTemplates(world, json::parse(GetParam().text), problems);
    expectOneProblemAt(problems, "templates/jumps.json", GetParam());
    // The defaults stay.
    EXPECT_FLOAT_EQ(t.jumpPadPrefab->get<JumpPadController>()->sidePositionOffset, 1.75f);
    // With 0.5 refused for the wall and 5 for the pad, the prefabs still hold 2 and 1.75; the
    // other cases touch neither value, so they must read the same.
    EXPECT_FLOAT_EQ(t.brickWallPrefab->get<BrickWallController>()->wallPadDistance, 2);
}

// The key jumpPad lacks the Prefab ending, so it is an unknown template rather than a pad with
// defaults. It and the array given for brickWallPrefab are reported at the top level, hence their
// empty path.
INSTANTIATE_TEST_SUITE_P(
    Values, BadJumpJson,
    ::testing::Values(
        BadCase{"NoTrigger", R"({"jumpPadPrefab": {"triggerRadius": 0}})", "jumpPadPrefab",
                "triggerRadius"},
        BadCase{"UnknownEase", R"({"jumpPadPrefab": {"jumpEase": "Wobbly"}})", "jumpPadPrefab",
                "jumpEase"},
        BadCase{"PadOffTheTrack", R"({"jumpPadPrefab": {"sidePositionOffset": 5}})",
                "jumpPadPrefab", "sidePositionOffset"},
        BadCase{"WallOnItsPlate", R"({"brickWallPrefab": {"wallPadDistance": 0.5}})",
                "brickWallPrefab", "wallPadDistance"},
        BadCase{"TooManyCaps", R"({"brickWallPrefab": {"capCount": 9}})", "brickWallPrefab",
                "capCount"},
        BadCase{"NegativeSmash", R"({"brickWallPrefab": {"wallExplosionForce": -1}})",
                "brickWallPrefab", "wallExplosionForce"},
        BadCase{"MisspelledField", R"({"brickWallPrefab": {"brickColour": [1, 0, 0, 1]}})",
                "brickWallPrefab", "brickColour"},
        BadCase{"UnknownTemplate", R"({"jumpPad": {}})", "", "jumpPad"},
        BadCase{"TemplateNotAnObject", R"({"brickWallPrefab": []})", "", "brickWallPrefab"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
