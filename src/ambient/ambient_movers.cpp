/*
 * Turns one JSON record into a moving prop: the record's component key picks which mover is added
 * to the node, and the matching readFields overload fills that mover in place through a shared
 * FieldReader. The reader carries the file and path, so problems found along the way land in the
 * caller's list. A ship can also get a second component that holds its lane.
 */
#include "ambient/ambient_movers.hpp"

#include <string>

#include "ambient/rotate_the_object.hpp"
#include "ambient/rotation_controller.hpp"
#include "ambient/ship_controller.hpp"
#include "ambient/ship_lane_controller.hpp"
#include "game/content/field_reader.hpp"

using content::between;

namespace {
// Faster than this reads as a blur on a phone, not as a prop turning.
constexpr double kFastestSpin = 720;
}  // namespace

void readFields(content::FieldReader& r, Rotate_the_object& spin) {
    // The limit holds for each axis separately, and either sign is accepted: 700 on all three
    // passes, as does -700.
    r.read("Rotation_X", spin.Rotation_X, between(-kFastestSpin, kFastestSpin));
    r.read("Rotation_Y", spin.Rotation_Y, between(-kFastestSpin, kFastestSpin));
    r.read("Rotation_Z", spin.Rotation_Z, between(-kFastestSpin, kFastestSpin));
}

void readFields(content::FieldReader& r, RotationController& turn) {
    r.read("rotationSpeed", turn.rotationSpeed, between(-kFastestSpin, kFastestSpin));
}

void readFields(content::FieldReader& r, ShipController& ship) {
    // A swing shorter than a few frames would only shudder.
    r.read("rockDuration", ship.rockDuration, between(0.1, 30));
    r.read("rockAngle", ship.rockAngle, between(0, 45));
    r.read("movementSpeed", ship.movementSpeed, between(0, 20));
}

// False means no mover was added. True says nothing about the field values, whose problems show up
// only in the list.
bool addAmbientMover(eng::Node& node, const nlohmann::json& record, content::Problems& problems,
                     std::string_view file, std::string_view path) {
    if (!record.is_object()) {
        problems.add(file, "", path, "expected an object, got " + content::describeType(record));
        return false;
    }
    content::FieldReader r(record, problems, std::string(file), std::string(path));
    std::string component;
    if (!r.read("component", component)) {
        // Only an absent key gets this message; one that is present but could not be read just
        // ends the call.
        if (!r.has("component"))
            r.report("component",
                     "names the mover: Rotate_the_object, RotationController or ShipController");
        return false;
    }
    if (component == "Rotate_the_object") {
        readFields(r, node.add<Rotate_the_object>());
    } else if (component == "RotationController") {
        readFields(r, node.add<RotationController>());
    } else if (component == "ShipController") {
        // Its first swing starts before its first frame, once its fields are read.
        readFields(r, node.add<ShipController>());
        float laneLength = 0;
        // The lane is optional: without a readable laneLength the ship still rocks and moves by
        // its own fields. The lane starts at the node's current local position, so place the node
        // before calling this.
        if (r.read("laneLength", laneLength, between(1, 5000))) {
            auto& lane = node.add<ShipLaneController>();
            lane.laneStart = node.localPosition();
            lane.laneLength = laneLength;
        }
    } else {
        r.report("component", "\"" + component +
                                  "\" is no mover; expected Rotate_the_object, "
                                  "RotationController or ShipController");
        return false;
    }
    // Must follow every read above, laneLength included, since which keys are known depends on the
    // branch taken.
    r.reportUnknownKeys();
    return true;
}
