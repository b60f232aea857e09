#pragma once
// Puts an ambient mover on a scene object from its content record, named by the
// component it adds:
//   {"component": "Rotate_the_object", "Rotation_X": 0, "Rotation_Y": 20, "Rotation_Z": 0}
//   {"component": "RotationController", "rotationSpeed": 50}
//   {"component": "ShipController", "rockDuration": 2, "rockAngle": 4, "movementSpeed": 0.5,
//    "laneLength": 400}
// Fields left out keep the component's own values; a ship given a "laneLength" also gets
// a ShipLaneController whose lane starts where the ship stands. A bad field is reported
// with the file, the record and the field and keeps its value; a record naming no known
// component is reported and adds nothing.
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/node.hpp"
#include "game/content/problems.hpp"

class Rotate_the_object;
class RotationController;
class ShipController;
namespace content {
class FieldReader;
}

// False when nothing was added.
bool addAmbientMover(eng::Node& node, const nlohmann::json& record, content::Problems& problems,
                     std::string_view file, std::string_view path);

// The movers' fields with their limits, for files that keep them in records of their own.
void readFields(content::FieldReader& r, Rotate_the_object& spin);
void readFields(content::FieldReader& r, RotationController& turn);
void readFields(content::FieldReader& r, ShipController& ship);
