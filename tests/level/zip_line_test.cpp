// The zip line on its own: the arc paths it rides, the items it hangs along its cable, and
// its place in a generated track.
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "level/curve_controller.hpp"
#include "level/pickup_fixture.hpp"
#include "level/track_curve_plot_controller.hpp"
#include "level/track_section_controller.hpp"
#include "level/track_templates.hpp"
#include "level/zip_line_controller.hpp"
#include "level/zip_line_item_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/power_up_controller.hpp"

namespace {

using Kind = ZipLineItemController::ItemType;

// Lays single zip lines under the level without generating a track, and reads back what hangs on
// them. The helpers turn nodes into plain angles and kinds, so that the tests can compare them
// with a layout.
class ZipLineTest : public PickupTest {
  protected:
    void SetUp() override {
        // The base set-up goes first: the world, the manager and the pickup prefabs used below
        // come from it.
        PickupTest::SetUp();
        // An empty object leaves each template at its defaults.
        track = buildTrackTemplates(world(), nlohmann::json::object(), problems);
        // The message is evaluated only when the assertion fails, so front() is not called on an
        // empty list.
        ASSERT_TRUE(problems.empty()) << problems.texts().front();
        // Hung items hold gems or power-ups, so the manager gets all five pickup prefabs before
        // any zip line is laid.
        manager->track.gemPrefab = pickups.gemPrefab;
        manager->track.powerupTallerPrefab = pickups.powerupTallerPrefab;
        manager->track.powerupShorterPrefab = pickups.powerupShorterPrefab;
        manager->track.powerupWiderPrefab = pickups.powerupWiderPrefab;
        manager->track.powerupThinnerPrefab = pickups.powerupThinnerPrefab;
    }
    // A zip line laid at the origin with the layout's item settings.
    ZipLineController& layZipLine(int count, int sweeps, float rotation,
                                  std::vector<ZipLineController::ItemTypeCount> kinds = {}) {
        eng::Node& n = world().instantiate(*track.zipLine, &level->node());
        auto& zip = *n.get<ZipLineController>();
        // The item settings must be in place before InitZipLine, which hangs the items from them.
        zip.itemCount = count;
        zip.itemRotationCurveCount = sweeps;
        zip.itemStartingRotation = rotation;
        zip.itemTypeCounts = std::move(kinds);
        zip.InitZipLine(*level, 0);
        return zip;
    }
    // Looks at direct children only and keeps their order. The tests rely on that order running
    // along the cable, from its start to its end.
    static std::vector<ZipLineItemController*> items(const ZipLineController& zip) {
        std::vector<ZipLineItemController*> out;
        for (eng::Node* child : zip.node().children())
            if (auto* item = child->get<ZipLineItemController>()) out.push_back(item);
        return out;
    }
    static float armAngle(const ZipLineItemController& item) {
        // Euler angles may read back as 330 for an arm at -30; wrapping makes both compare as -30.
        return eng::math::wrapAngle180(item.rotator->localEulerAngles().z);
    }
    // Judges by the components on the held node, not by any setting of the item. A held node
    // without a gem controller must carry a power-up controller, because its type is read without
    // a null check.
    static Kind kindOf(const ZipLineItemController& item) {
        const eng::Node* held = item.item.get();
        if (!held) return Kind::None;
        if (held->get<GemController>()) return Kind::Gem;
        switch (held->get<PowerUpController>()->powerupType) {
            case PowerUpController::PowerUpType::Taller:
                return Kind::Taller;
            case PowerUpController::PowerUpType::Shorter:
                return Kind::Shorter;
            case PowerUpController::PowerUpType::Wider:
                return Kind::Wider;
            case PowerUpController::PowerUpType::Thinner:
                return Kind::Thinner;
        }
        // Reached only for a value outside the four enumerators; it keeps the function returning
        // something on each path.
        return Kind::None;
    }

    TrackTemplates track;
};

TEST_F(ZipLineTest, TheThreeArcsChainEndToEndIntoOnePath) {
    // No items are needed, as only the shape of the path is under test.
    ZipLineController& zip = layZipLine(0, 1, 30);
    ASSERT_EQ(zip.curvePositionRanges.size(), 3u);
    float expectedStart = 0;
    for (const auto& range : zip.curvePositionRanges) {
        // Each range must begin exactly where the one before ended, so the distance along the ride
        // has no gap or overlap between arcs.
        EXPECT_FLOAT_EQ(range.startPosition, expectedStart);
        EXPECT_NEAR(range.endPosition - range.startPosition, range.curve->totalLength, 1e-4f);
        expectedStart = range.endPosition;
    }
    EXPECT_NEAR(zip.totalLength, expectedStart, 1e-3f);
    // Up to the cable, along it and down again onto a level landing.
    const eng::Vec3 cableStart = zip.zipLineCurve->node().position();
    EXPECT_GT(cableStart.y, 3);
    // The ranges only prove that the distances join up. These two checks prove it for the
    // positions: the cable starts where the jump ends, and the landing starts where the cable
    // ends.
    EXPECT_LT(glm::distance(cableStart, zip.jumpCurve->endPoint->position()), 1e-3f);
    EXPECT_LT(
        glm::distance(zip.landingCurve->node().position(), zip.zipLineCurve->endPoint->position()),
        1e-3f);
    EXPECT_NEAR(zip.landingPoint->position().y, 0, 1e-3f);
    EXPECT_NEAR(zip.landingPoint->forward().y, 0, 1e-3f);
    // The next piece starts a unit before the landing point, level.
    EXPECT_NEAR(zip.landingPoint->position().z - zip.endPoint->position().z, 1, 1e-3f);
    EXPECT_NEAR(zip.endPoint->forward().y, 0, 1e-3f);
    // A distance on a marker takes that marker's pose; past the path the pose stays.
    CurveController& cable = *zip.zipLineCurve;
    const eng::Node& marker = cable.curvePositions[3]->node();
    EXPECT_LT(
        glm::distance(cable.GetPositionFromDistance(cable.curvePositions[3]->distance)->position(),
                      marker.position()),
        1e-4f);
    // The scratch node still rests on marker 3 from the query above. A distance past the path must
    // return that same node without moving it.
    const eng::Vec3 before = cable.util[0]->position();
    EXPECT_EQ(cable.GetPositionFromDistance(cable.totalLength + 1), cable.util[0].get());
    EXPECT_EQ(cable.util[0]->position(), before);
}

TEST_F(ZipLineTest, ANegativeRadiusBendsThePathDownAndItsLastStepIsExact) {
    // InitZipLine is not called here; the jump arc is reshaped and initialised alone.
    eng::Node& n = world().instantiate(*track.zipLine, &level->node());
    CurveController& curve = *n.get<ZipLineController>()->jumpCurve;
    // From a level start, a radius of 6 over 40 degrees drops the path by 6 * (1 - cos 40), about
    // 1.4, which clears the half unit asked for below.
    curve.radius = -6;
    curve.curveDegrees = -40;  // made non-negative
    curve.InitCurve();
    EXPECT_FLOAT_EQ(curve.curveDegrees, 40);
    const eng::Node& last = curve.curvePositions.back()->node();
    EXPECT_LT(last.position().y, -0.5f);
    // Heading down by exactly the swept angle: 40 degrees below the start's heading.
    EXPECT_NEAR(glm::degrees(std::asin(-last.forward().y)), 40, 1e-3f);
    // The length of the path is the distance of its last marker, so the two must not drift apart.
    EXPECT_NEAR(curve.totalLength, curve.curvePositions.back()->distance, 1e-5f);
}

TEST_F(ZipLineTest, AVeryFineLongArcIsSampledCoarserButStillSweepsItsWholeAngle) {
    eng::Node& n = world().instantiate(*track.zipLine, &level->node());
    CurveController& curve = *n.get<ZipLineController>()->zipLineCurve;
    curve.radius = 1000;
    curve.curveDegrees = 90;
    // Any tilt at the start would add to the 90 degrees, and the arc would no longer end straight
    // up.
    curve.pivotDegrees = 0;
    curve.pathPositionFrequency = 0.01f;
    curve.InitCurve();
    // The arc is about 1571 units long, so at most 2002 markers means an average gap of roughly
    // 0.8 or more, far wider than the 0.01 set above. The cap may cost fineness but not angle,
    // which the last marker proves.
    EXPECT_LE(curve.curvePositions.size(), 2002u);
    const eng::Node& last = curve.curvePositions.back()->node();
    // A quarter circle: a radius forward and a radius up, heading straight up.
    EXPECT_NEAR(last.position().z - n.position().z, 1000, 0.5f);
    EXPECT_NEAR(last.forward().y, 1, 1e-3f);
}

struct SweepCase {
    const char* name;
    int count, sweeps;
    float rotation;
    // Items expected on the cable, which can be fewer than the count asked for.
    size_t placed;
    float firstAngle, lastAngle;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const SweepCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class ZipLineSweeps : public ZipLineTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ZipLineSweeps, ItemsHangAlongTheCableWithTheirArmsSweeping) {
    const SweepCase& c = GetParam();
    ZipLineController& zip = layZipLine(c.count, c.sweeps, c.rotation);
    std::vector<ZipLineItemController*> hung = items(zip);
    ASSERT_EQ(hung.size(), c.placed);
    // The cases that hang nothing end here, before front() and back() are called on an empty list.
    if (hung.empty()) return;
    EXPECT_NEAR(armAngle(*hung.front()), c.firstAngle, 0.5f);
    EXPECT_NEAR(armAngle(*hung.back()), c.lastAngle, 0.5f);
    // From a tenth of the way along the cable, evenly, towards its end.
    CurveController& cable = *zip.zipLineCurve;
    // The gap is worked out from the count asked for, not from the count placed: with 31 asked and
    // 30 hung it is still 0.9 of the length divided by 31.
    const float spacing = cable.totalLength * 0.9f / static_cast<float>(c.count);
    const eng::Vec3 padded = cable.GetPositionFromDistance(cable.totalLength * 0.1f)->position();
    EXPECT_LT(glm::distance(hung.front()->node().position(), padded), 1e-3f);
    // The straight distance between neighbours is a little shorter than the arc between them,
    // hence the looser tolerance.
    for (size_t i = 1; i < hung.size(); ++i)
        EXPECT_NEAR(glm::distance(hung[i]->node().position(), hung[i - 1]->node().position()),
                    spacing, 0.05f)
            << "item " << i;
    for (ZipLineItemController* item : hung)
        EXPECT_EQ(kindOf(*item), Kind::Gem);
}

// Items per sweep are the count divided by the sweeps, rounded down: 31 over 2 gives 15 a sweep
// and 30 hung, while 2 over 3 gives 0 and hangs nothing. Arms do not step evenly: ten even steps
// from 20 towards -20 would leave the last at 20 - 9 * 4 = -16, but -19.0 is expected, so the
// sweep slows towards its far side.
INSTANTIATE_TEST_SUITE_P(Layouts, ZipLineSweeps,
                         ::testing::Values(
                             // From -30 round to about +30.
                             SweepCase{"ThirtyInOneSweep", 30, 1, 30, 30, -30, 29.9f},
                             // 15 a sweep, the second back the other way; the odd one is not hung.
                             SweepCase{"ThirtyOneInTwoSweeps", 31, 2, 30, 30, -30, -29.6f},
                             // A negative largest angle starts the sweep from the other side.
                             SweepCase{"NegativeRotationStartsRising", 10, 1, -20, 10, 20, -19.0f},
                             SweepCase{"NoSweepsHangsNothing", 30, 0, 30, 0, 0, 0},
                             SweepCase{"FewerItemsThanSweepsHangsNothing", 2, 3, 30, 0, 0, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ZipLineTest, TheSecondSweepRunsBackTheOtherWay) {
    ZipLineController& zip = layZipLine(31, 2, 30);
    std::vector<ZipLineItemController*> hung = items(zip);
    ASSERT_EQ(hung.size(), 30u);
    // Item 14 ends the first sweep and item 15 begins the second. Both sit near +30, so the arms
    // turn back there; a sweep that started over would put item 15 at -30.
    EXPECT_NEAR(armAngle(*hung[14]), 29.6f, 0.5f);
    EXPECT_NEAR(armAngle(*hung[15]), 30, 0.5f);
}

TEST_F(ZipLineTest, KindsRepeatInTheirOrderAndANoneItemHoldsNothing) {
    // The kinds form a cycle of 2 + 1 + 1 = 4, and item i takes slot i % 4. Item 6 lands in slot 2
    // and is a gem again. A None item uses up its place on the cable, so seven are still counted.
    ZipLineController& zip =
        layZipLine(7, 1, 30, {{Kind::Taller, 2}, {Kind::Gem, 1}, {Kind::None, 1}});
    std::vector<ZipLineItemController*> hung = items(zip);
    ASSERT_EQ(hung.size(), 7u);
    const std::vector<Kind> expected{Kind::Taller, Kind::Taller, Kind::Gem, Kind::None,
                                     Kind::Taller, Kind::Taller, Kind::Gem};
    for (size_t i = 0; i < hung.size(); ++i)
        EXPECT_EQ(kindOf(*hung[i]), expected[i]) << i;
    // The None item keeps the template's arm: no angle, no reach.
    EXPECT_NEAR(armAngle(*hung[3]), 0, 1e-4f);
    EXPECT_NEAR(glm::length(hung[3]->extender->localPosition()), 0, 1e-5f);
    // An item that holds something is let down two units on its extender, in contrast to the None
    // item's zero.
    EXPECT_NEAR(hung[0]->extender->localPosition().y, -2, 1e-4f);
}

TEST_F(ZipLineTest, SwingingItemsGoToAndFroAndStayUpright) {
    eng::Node& n = world().instantiate(*track.zipLine, &level->node());
    auto& zip = *n.get<ZipLineController>();
    // Set by hand because movement has to be enabled before InitZipLine runs, and layZipLine has
    // no argument for it.
    zip.itemCount = 1;
    zip.itemStartingRotation = 30;
    zip.enableMovement = true;
    zip.InitZipLine(*level, 0);
    ZipLineItemController& item = *items(zip).front();
    // The one item hangs at the end of its sweep, -30: its first leg to the far side takes
    // no time, then each leg swings across in three seconds.
    EXPECT_NEAR(armAngle(item), -30, 1e-3f);
    frames(2);
    // The swing reaches 75 degrees to either side, wider than the 30 the layout starts from.
    EXPECT_NEAR(armAngle(item), 75, 1e-2f);
    seconds(3);
    // Whole seconds need not fall exactly on a turn of the swing, so the tolerance grows from a
    // hundredth of a degree to a full one.
    EXPECT_NEAR(armAngle(item), -75, 1);
    seconds(3);
    EXPECT_NEAR(armAngle(item), 75, 1);
    // The arm is at its widest here, so a world rotation near identity means that the inner node
    // cancels the arm's turn.
    EXPECT_LT(eng::math::angle(item.upSideUp->rotation(), eng::math::identity()), 0.1f);
}

// ---- in the track ----

class ZipLineInTrack : public ZipLineTest {
  protected:
    void SetUp() override {
        ZipLineTest::SetUp();
        start = &world().createNode("TrackStart");
        manager->cast.trackStartPosition = *start;
        // InitLevel builds the track from these prefabs, so they must be assigned before a test
        // calls it.
        manager->track.trackSectionPrefabs = {track.trackSection};
        manager->track.trackCurvePlotter = track.trackCurvePlotter;
        manager->track.zipLinePrefab = track.zipLine;
        // Clears the level's link to the manager; each test then passes the manager to InitLevel
        // itself.
        level->gameManager = {};
    }
    // Returns the first zip line in child order, or null. A test that lays one by hand as well has
    // to search for itself.
    ZipLineController* zipUnderLevel() {
        for (eng::Node* child : level->node().children())
            if (auto* zip = child->get<ZipLineController>()) return zip;
        return nullptr;
    }
    eng::Node* start = nullptr;
};

TEST_F(ZipLineInTrack, AZipLineTakesTheNextPieceAndTheTrackGoesOnFromItsEnd) {
    level->levelPlanner.levelLength = 100;
    level->levelPlanner.startingSpace = 10;
    level->levelPlanner.endingSpace = 10;
    LevelController::ZipLineProperties plan;
    // Pieces are 5 long by default, so 28 falls inside the one from 25 to 30 and the zip line has
    // to wait for that piece to end.
    plan.position = 28;  // reached at the boundary at 30
    plan.itemCount = 12;
    plan.itemCurveCount = 2;
    plan.itemStartingRotation = 20;
    plan.startingItemDistance = 1.5f;
    plan.endingItemDistance = 2.5f;
    plan.itemTypes = {{Kind::Shorter, 1}};
    level->levelPlanner.zipLines = {plan};
    level->InitLevel(*manager);

    ZipLineController* zip = zipUnderLevel();
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(level->zipLineCount, 1);
    EXPECT_FLOAT_EQ(zip->startingTrackPosition, 30);
    EXPECT_EQ(zip->itemRotationCurveCount, 2);
    EXPECT_FLOAT_EQ(zip->itemStartingDistance, 1.5f);
    EXPECT_EQ(items(*zip).size(), 12u);
    EXPECT_EQ(kindOf(*items(*zip).front()), Kind::Shorter);
    EXPECT_LT(glm::distance(zip->node().position(), eng::Vec3(0, 0, 30)), 1e-3f);
    // The section after the zip line starts at its end point and at the distance past it.
    const TrackSectionController* after = nullptr;
    // Sections are stored in track order, so the first one starting past 30 is the one that
    // follows the zip line.
    for (const auto& ref : level->trackSections)
        if (ref->startDistance > 30) {
            after = ref.get();
            break;
        }
    ASSERT_NE(after, nullptr);
    // Distance goes on by the full length of the path, although the section is placed at the end
    // point, which lies a unit before the landing point.
    EXPECT_NEAR(after->startDistance, 30 + zip->totalLength, 1e-3f);
    EXPECT_LT(glm::distance(after->node().position(), zip->endPoint->position()), 1e-3f);
    // No track inside the zip line.
    EXPECT_EQ(level->GetTrackPositionFromDistance(30 + zip->totalLength / 2), nullptr);
    EXPECT_NE(level->GetTrackPositionFromDistance(29), nullptr);
    EXPECT_GE(level->totalDistance, 120);
}

TEST_F(ZipLineInTrack, TheLayoutsExtrasLiftLengthenAndSpeedUpTheRide) {
    // An untuned zip line to compare with. It hangs under the same level, so the search below has
    // to leave it out.
    ZipLineController& plain = layZipLine(0, 1, 30);
    level->levelPlanner.levelLength = 100;
    level->levelPlanner.startingSpace = 10;
    LevelController::ZipLineProperties plan;
    plan.position = 20;
    plan.extraHeight = 1;
    plan.extraLength = 50;
    plan.extraSpeed = 0.1f;
    level->levelPlanner.zipLines = {plan};
    level->InitLevel(*manager);
    ZipLineController* zip = nullptr;
    for (eng::Node* child : level->node().children())
        if (auto* z = child->get<ZipLineController>(); z && z != &plain) zip = z;
    ASSERT_NE(zip, nullptr);
    // The extra height is taken off the radius of both outer arcs, while the extra length is added
    // to the radius of the cable.
    EXPECT_FLOAT_EQ(zip->jumpCurve->radius, plain.jumpCurve->radius - 1);
    EXPECT_FLOAT_EQ(zip->landingCurve->radius, plain.landingCurve->radius - 1);
    EXPECT_FLOAT_EQ(zip->zipLineCurve->radius, plain.zipLineCurve->radius + 50);
    EXPECT_FLOAT_EQ(zip->carrierSpeed, plain.carrierSpeed + 0.1f);
    // At an unchanged angle an arc's length grows with its radius, so the 50 added must show in
    // the length too.
    EXPECT_GT(zip->zipLineCurve->totalLength, plain.zipLineCurve->totalLength);
}

TEST_F(ZipLineInTrack, AZipLineDueWithACurveWaitsForTheNextBoundary) {
    level->levelPlanner.levelLength = 100;
    level->levelPlanner.startingSpace = 10;
    // The curve and the zip line are both due at 20. The curve goes first, and the zip line starts
    // where it ends.
    level->levelPlanner.curvePositions = {20, 60};
    LevelController::ZipLineProperties plan;
    plan.position = 20;
    level->levelPlanner.zipLines = {plan};
    level->InitLevel(*manager);
    ZipLineController* zip = zipUnderLevel();
    ASSERT_NE(zip, nullptr);
    // Checked before front() is used, which is undefined on an empty list.
    ASSERT_FALSE(level->trackCurves.empty());
    EXPECT_NEAR(zip->startingTrackPosition, level->trackCurves.front()->endDistance, 1e-4f);
}

}  // namespace
