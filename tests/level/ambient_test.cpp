// The ambient movers on their own: spinning props, turntables, rocking and sailing ships
// with their lanes, the tap duplicator, the follow cameras and the content records that
// put movers on scenery.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ambient/ambient_movers.hpp"
#include "ambient/duplicate_object_controller.hpp"
#include "ambient/follow_player_camera.hpp"
#include "ambient/rotate_the_object.hpp"
#include "ambient/rotation_controller.hpp"
#include "ambient/ship_controller.hpp"
#include "ambient/ship_lane_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"

namespace {

using eng::Vec3;

// Each test gets its own empty world and adds just the nodes and movers it checks. Time passes
// only through the frame helpers, so results follow from a known number of frames of a known
// length.
class Ambient : public ::testing::Test {
  protected:
    eng::World world;
    // Declared after the world because members are built in declaration order, and the tween
    // system is installed into a world that must already exist.
    eng::Tweens& tweens = eng::Tweens::install(world);

    void frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i)
            world.frame(seconds);
    }
    // Seconds of frames at 60 a second.
    void run(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
    // Position and angles are set before the caller adds a component, so a mover that reads its
    // starting placement finds the one given here.
    eng::Node& node(const char* name, Vec3 at = Vec3(0), Vec3 euler = Vec3(0)) {
        eng::Node& n = world.createNode(name);
        n.setPosition(at);
        n.setEulerAngles(euler);
        return n;
    }
    // Wrapped to a signed angle so that a bow-up tilt compares as -6 even when the engine reads it
    // back as 354.
    static float pitch(const eng::Node& n) {
        return eng::math::wrapAngle180(n.localEulerAngles().x);
    }
    // A quaternion and its negation are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between the two, so 1e-6 allows a difference of
    // about 0.16 degrees.
    static void expectRotation(const eng::Quat& actual, const eng::Quat& expected) {
        EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1, 1e-6f);
    }
};

// No frame runs here, so these are the values a mover has from construction, before any content
// record changes them.
TEST_F(Ambient, MoversStartWithTheirDesignedValues) {
    eng::Node& n = node("prop");
    const auto& spin = n.add<Rotate_the_object>();
    EXPECT_EQ(Vec3(spin.Rotation_X, spin.Rotation_Y, spin.Rotation_Z), Vec3(0, 20, 0));
    EXPECT_EQ(n.add<RotationController>().rotationSpeed, 50);
    EXPECT_FALSE(n.add<ShipController>().forward);
    const auto& camera = n.add<everyday_mocap_02_follow_player>();
    EXPECT_EQ(camera.cameraHeight, 10);
    EXPECT_EQ(camera.cameraDistance, 5);
}

// Both turn about the object's own axes, tilted as it is, by speed x frame time.
TEST_F(Ambient, SpinningPropsAndTurntablesTurnBySpeedTimesFrameTimeAboutTheirOwnAxes) {
    // Tilted on all three axes, so a turn about the world's axes would give a different result
    // from a turn about the object's own.
    const Vec3 tilt(30, 45, -20);
    eng::Node& prop = node("prop", Vec3(0), tilt);
    auto& spin = prop.add<Rotate_the_object>();
    spin.Rotation_X = 12;
    spin.Rotation_Z = -30;
    eng::Node& table = node("table", Vec3(0), tilt);
    table.add<RotationController>().rotationSpeed = 90;
    // The first frame lets the movers start up. The starting rotations are taken after it, so
    // whatever it turns is left out of the count.
    frames(1);
    const eng::Quat propStart = prop.localRotation(), tableStart = table.localRotation();
    for (int i = 0; i < 30; ++i) {
        const eng::Quat propBefore = prop.localRotation(), tableBefore = table.localRotation();
        world.frame(1.0 / 30);
        // The step is multiplied on the right, which applies it in the prop's own space. One frame
        // is 12/30, 20/30 and -30/30 degrees about x, y and z, with the 20 coming from the default
        // left in place.
        expectRotation(prop.localRotation(),
                       propBefore * eng::math::euler(Vec3(12, 20, -30) / 30.0f));
        // 90 degrees a second for a thirtieth of a second is 3 degrees, and 30 such frames make
        // the quarter turn checked below.
        expectRotation(table.localRotation(),
                       tableBefore * eng::math::angleAxis(3, eng::math::kUp));
    }
    // A second of turning: a quarter turn of the table, about its own tilted up axis.
    expectRotation(table.localRotation(), tableStart * eng::math::angleAxis(90, eng::math::kUp));
    // Turning about its own up axis must leave that axis where it was.
    EXPECT_NEAR(glm::dot(table.up(), tableStart * eng::math::kUp), 1, 1e-5f);
    EXPECT_FALSE(prop.localRotation() == propStart);
}

// Tilted to -angle when first enabled, then one half swing per rockDuration, eased in
// and out: level half-way through a swing, at the far side at its end.
TEST_F(Ambient, AShipRocksFromMinusToPlusItsAngleOneHalfSwingPerRockDuration) {
    eng::Node& ship = node("ship", Vec3(0), Vec3(0, 90, 0));
    auto& controller = ship.add<ShipController>();
    controller.rockDuration = 1;
    controller.rockAngle = 6;
    controller.movementSpeed = 0;
    frames(1);
    // The swing has been running for a frame at most, and it eases in, so the tilt has hardly left
    // its starting value.
    EXPECT_NEAR(pitch(ship), -6, 0.05f);
    std::vector<float> ends, middles;
    for (int half = 0; half < 4; ++half) {
        run(0.5);
        middles.push_back(pitch(ship));
        run(0.5);
        ends.push_back(pitch(ship));
    }
    for (int half = 0; half < 4; ++half) {
        // The first swing goes from -6 to 6, so even ones end at 6 and odd ones at -6. The ship is
        // almost at rest there, which allows a tight tolerance.
        EXPECT_NEAR(ends[half], half % 2 == 0 ? 6 : -6, 0.15f) << "half swing " << half;
        // The ship turns fastest at the middle. A swing covers 12 degrees in 60 frames, 0.2 a
        // frame on average and more here, so being a few frames off must still pass.
        EXPECT_NEAR(middles[half], 0, 0.8f) << "half swing " << half;
    }
    // The heading is kept through the swings.
    EXPECT_NEAR(eng::math::wrapAngle180(ship.localEulerAngles().y), 90, 0.05f);
}

TEST_F(Ambient, AShipWithNoRockAngleStillRunsItsCycleAndOnlySails) {
    eng::Node& ship = node("ship", {5, -8, 10});
    auto& controller = ship.add<ShipController>();
    controller.rockDuration = 0.5f;
    controller.rockAngle = 0;
    controller.movementSpeed = 2;
    frames(1);
    // Sampled once per rockDuration. Alternating values show that the flag flips with each half
    // swing even though there is no tilt to see.
    std::vector<bool> flags;
    for (int i = 0; i < 6; ++i) {
        run(0.5);
        flags.push_back(controller.forward);
        EXPECT_NEAR(pitch(ship), 0, 1e-4f);
    }
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_NEAR(ship.position().x, 5, 1e-4f);
    EXPECT_NEAR(ship.position().y, -8, 1e-4f);
    // Three seconds at 2 units a second is 6 units. The tolerance leaves room for the extra first
    // frame, which is worth up to 2/60, or about 0.033.
    EXPECT_NEAR(ship.position().z, 10 + 2 * 3, 0.05f);
}

// Time scale 0: nothing turns, sails or swings, but the real-time call that arms the next
// half swing keeps firing, and the swing picks up where it stood once the game goes on.
TEST_F(Ambient, APausedGameStopsEveryMoverButTheRockReArmStillFires) {
    eng::Node& prop = node("prop");
    prop.add<Rotate_the_object>();
    eng::Node& table = node("table");
    table.add<RotationController>();
    eng::Node& ship = node("ship");
    auto& controller = ship.add<ShipController>();
    controller.rockDuration = 1;
    controller.rockAngle = 5;
    controller.movementSpeed = 1;
    frames(1);
    // Stops half-way through a swing, where the ship turns fastest, so any motion during the pause
    // would show.
    run(0.5);

    world.clock().setTimeScale(0);
    const eng::Quat propAt = prop.localRotation(), tableAt = table.localRotation(),
                    shipAt = ship.localRotation();
    const Vec3 shipPosition = ship.position();
    std::vector<bool> flags;
    // These are real seconds: frames keep coming while game time stands still. With a rockDuration
    // of 1, each pass spans one re-arm.
    for (int i = 0; i < 4; ++i) {
        run(1);
        flags.push_back(controller.forward);
    }
    // Compared exactly, since a mover that gets no game time should not touch the rotation at all.
    EXPECT_TRUE(prop.localRotation() == propAt);
    EXPECT_TRUE(table.localRotation() == tableAt);
    // Each re-armed swing reads the tilt back and writes it again: rounding, no motion.
    expectRotation(ship.localRotation(), shipAt);
    EXPECT_EQ(ship.position(), shipPosition);
    // One half swing armed per real second while paused.
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false, true}));

    world.clock().setTimeScale(1);
    run(0.25);
    EXPECT_FALSE(prop.localRotation() == propAt);
    EXPECT_FALSE(table.localRotation() == tableAt);
    EXPECT_FALSE(ship.localRotation() == shipAt);
    EXPECT_GT(ship.position().z, shipPosition.z);
}

TEST_F(Ambient, AShipIsDroppedWithItsLastSwingWhenItGoesAway) {
    eng::Node& ship = node("ship");
    ship.add<ShipController>().rockDuration = 0.5f;
    frames(2);
    // Makes sure a swing is really running, otherwise the zero at the end would prove nothing.
    EXPECT_GT(tweens.activeCount(), 0u);
    world.destroy(ship);
    // Three half swings long, so a re-arm left over from the destroyed ship would have had time to
    // start another tween.
    run(1.5);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

// The lane puts a ship back at its start once it has sailed the lane's length, heading
// and height kept, in either direction.
TEST_F(Ambient, AShipSailingPastTheEndOfItsLaneComesBackAtItsStart) {
    // The parent is moved and turned by 90 degrees, so the ship's local z runs along the world's
    // x. A lane measured in world space would fail the checks below.
    eng::Node& sea = node("sea", {100, 0, 0}, {0, 90, 0});
    for (float heading : {0.0f, 180.0f}) {
        eng::Node& ship = world.createNode("ship", &sea);
        // Heading 180 starts at 40 and sails down to 0, so both passes cover the same stretch in
        // opposite directions.
        ship.setLocalPosition({3, -8, heading == 0 ? 0.0f : 40.0f});
        ship.setLocalEulerAngles({0, heading, 0});
        auto& controller = ship.add<ShipController>();
        controller.movementSpeed = 10;
        controller.rockAngle = 3;
        auto& lane = ship.add<ShipLaneController>();
        lane.laneStart = ship.localPosition();
        lane.laneLength = 40;
        float farthest = 0;
        // Ten seconds at 10 units a second is 100 units, two and a half lanes, so the ship has to
        // come back twice.
        for (int i = 0; i < 60 * 10; ++i) {
            world.frame(1.0 / 60);
            const Vec3 at = ship.localPosition();
            farthest = std::max(farthest, std::abs(at.z - lane.laneStart.z));
            ASSERT_NEAR(at.x, 3, 0.01f);
            ASSERT_NEAR(at.y, -8, 0.6f);  // the bow's bob as it rocks
        }
        // A frame moves the ship about 0.17 units, so it may pass the end by that much before it
        // is put back. The lower bound catches a ship put back too early.
        EXPECT_LE(farthest, 40.2f) << "heading " << heading;
        EXPECT_GE(farthest, 39.5f) << "heading " << heading;
        world.destroy(ship);
    }
}

// However long the finger stays down: one copy per press, where the object first stood.
TEST_F(Ambient, TheDuplicatorMakesOneCopyPerPressAtTheStartPosition) {
    eng::Node& original = node("Crate", {2, 1, 3});
    eng::Node& tool = node("Tool");
    tool.add<DuplicateObjectController>().objToDup = original;
    // The duplicator needs this frame before the crate is moved, so that it has seen the crate at
    // its start position.
    frames(1);
    original.setPosition({9, 9, 9});
    // Finds copies by name prefix among the root nodes, leaving out the original, which has the
    // same prefix.
    auto copies = [&] {
        std::vector<eng::Node*> found;
        for (eng::Node* n : world.roots())
            if (n != &original && n->name().starts_with("Crate")) found.push_back(n);
        return found;
    };
    for (int press = 1; press <= 3; ++press) {
        world.pointer().press({100, 100});
        // The pointer is down for 40 frames with a move in the middle. Neither the waiting nor the
        // move may add a copy.
        frames(20);
        world.pointer().move({150, 120});
        frames(20);
        world.pointer().release({150, 120});
        frames(3);
        ASSERT_EQ(copies().size(), static_cast<size_t>(press));
    }
    for (eng::Node* copy : copies())
        EXPECT_EQ(copy->position(), Vec3(2, 1, 3));
}

// Each of the three names trails at its height and sideways offset, without turning,
// and writes the followed x to the log for whoever listens.
TEST_F(Ambient, EveryFollowCameraHoldsItsHeightAndOffsetAndLogsTheFollowedX) {
    std::vector<std::string> logged;
    // The sink holds a reference to the local list, so it is reset before the checks and before
    // the list goes out of scope.
    eng::setLogSink([&](eng::LogLevel level, std::string_view line) {
        if (level == eng::LogLevel::Debug) logged.emplace_back(line);
    });
    eng::Node& runner = node("Runner", {1.5f, 3, 4});
    eng::Node& a = node("CameraA", Vec3(0), {20, 0, 0});
    eng::Node& b = node("CameraB");
    eng::Node& c = node("CameraC");
    a.add<everyday_mocap_01_follow_player>().Player = runner;
    auto& second = b.add<everyday_mocap_02_follow_player>();
    second.Player = runner;
    second.cameraHeight = 4;
    // A negative distance puts the camera on the other side of the runner: x is -2.25 - 2 = -4.25.
    second.cameraDistance = -2;
    c.add<everyday_mocap_03_follow_player>().Player = runner;
    frames(1);
    runner.setPosition({-2.25f, 7, 30});
    frames(1);
    eng::setLogSink({});
    // Only x and z follow the runner. The height is the camera's own 10, although the runner has
    // climbed to 7.
    EXPECT_EQ(a.position(), Vec3(-2.25f + 5, 10, 30));
    EXPECT_EQ(b.position(), Vec3(-2.25f - 2, 4, 30));
    EXPECT_EQ(c.position(), Vec3(-2.25f + 5, 10, 30));
    EXPECT_NEAR(a.eulerAngles().x, 20, 1e-3f);
    // Three cameras log once in each of two frames. Both x values are exact in binary, so their
    // text is short and predictable.
    EXPECT_EQ(logged, (std::vector<std::string>{"1.5", "1.5", "1.5", "-2.25", "-2.25", "-2.25"}));
    EXPECT_FALSE(eng::logListens(eng::LogLevel::Debug)) << "standard error takes no debug lines";
}

// One row of the record table. The name becomes part of the test's name, so it must be unique and
// use only letters and digits.
struct MoverRecordCase {
    const char* name;
    const char* record;
    // Independent of badField: a record with one bad value still adds its mover, with that field
    // reported.
    bool adds;
    const char* badField;  // "" when the record is clean
};

// GoogleTest finds this by argument type, so it has to stay in the same namespace as the struct.
// Failures then show the record instead of raw bytes.
void PrintTo(const MoverRecordCase& c, std::ostream* out) {
    *out << c.name << ": " << c.record;
}

class MoverRecord : public Ambient, public ::testing::WithParamInterface<MoverRecordCase> {};

TEST_P(MoverRecord, AddsItsMoverOrReportsTheFieldAndKeepsTheRest) {
    const MoverRecordCase& c = GetParam();
    eng::Node& n = node("Lamp", {0, 0, 7});
    content::Problems problems;
    // The last two arguments only say where the record came from. A problem inside the record is
    // reported under its own key, while a record that is no object at all is reported under the
    // whole path.
    EXPECT_EQ(addAmbientMover(n, nlohmann::json::parse(c.record), problems, "blocks.json",
                              "town1.props[2].mover"),
              c.adds);
    if (*c.badField == 0) {
        EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems.texts());
    } else {
        // Stops the test here unless there is exactly one problem, because the next lines read the
        // first entry.
        ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems.texts());
        EXPECT_EQ(problems.all()[0].file, "blocks.json");
        EXPECT_EQ(problems.all()[0].field, c.badField);
    }
}

// Three clean records, then four with one bad field that still add their mover, then three that
// name no usable component and add nothing.
INSTANTIATE_TEST_SUITE_P(
    Records, MoverRecord,
    ::testing::Values(
        MoverRecordCase{"Spin", R"({"component": "Rotate_the_object", "Rotation_Z": 40})", true,
                        ""},
        MoverRecordCase{"Turn", R"({"component": "RotationController", "rotationSpeed": -30})",
                        true, ""},
        MoverRecordCase{"Ship", R"({"component": "ShipController", "rockAngle": 3,
                                     "laneLength": 200})",
                        true, ""},
        MoverRecordCase{"SpinTooFast", R"({"component": "Rotate_the_object", "Rotation_Y": 5000})",
                        true, "Rotation_Y"},
        MoverRecordCase{"SpeedAsText", R"({"component": "RotationController",
                                            "rotationSpeed": "fast"})",
                        true, "rotationSpeed"},
        MoverRecordCase{"NegativeRockAngle", R"({"component": "ShipController", "rockAngle": -4})",
                        true, "rockAngle"},
        MoverRecordCase{"MisspelledField", R"({"component": "RotationController", "speed": 3})",
                        true, "speed"},
        MoverRecordCase{"UnknownComponent", R"({"component": "Windmill"})", false, "component"},
        MoverRecordCase{"NoComponent", R"({"rotationSpeed": 3})", false, "component"},
        MoverRecordCase{"NotAnObject", R"(12)", false, "town1.props[2].mover"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Ambient, AMoverRecordSetsTheFieldsItGivesAndLeavesTheRest) {
    content::Problems problems;
    eng::Node& flag = node("Flag");
    ASSERT_TRUE(addAmbientMover(
        flag, nlohmann::json::parse(R"({"component": "Rotate_the_object", "Rotation_X": 15})"),
        problems, "f.json", "flag"));
    const auto* spin = flag.get<Rotate_the_object>();
    ASSERT_NE(spin, nullptr);
    // Only x was in the record. The 20 and 0 are the defaults, which must survive.
    EXPECT_EQ(Vec3(spin->Rotation_X, spin->Rotation_Y, spin->Rotation_Z), Vec3(15, 20, 0));

    eng::Node& boat = node("Boat", {4, -8, 12});
    ASSERT_TRUE(addAmbientMover(boat, nlohmann::json::parse(R"({"component": "ShipController",
        "rockDuration": 3, "movementSpeed": 1.5, "laneLength": 90})"),
                                problems, "f.json", "boat"));
    const auto* ship = boat.get<ShipController>();
    // The record names only ShipController. Its laneLength is what brings this second component
    // along.
    const auto* lane = boat.get<ShipLaneController>();
    ASSERT_TRUE(ship && lane);
    EXPECT_EQ(ship->rockDuration, 3);
    EXPECT_EQ(ship->rockAngle, 4);
    EXPECT_EQ(ship->movementSpeed, 1.5f);
    // The record gives no start, so the lane begins where the boat stood when the mover was added.
    EXPECT_EQ(lane->laneStart, Vec3(4, -8, 12));
    EXPECT_EQ(lane->laneLength, 90);
    // Both records report into the same list, so this one check covers them both.
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems.texts());
}

}  // namespace
