#pragma once
// Level files: one JSON object per level holding the level's editor fields and its
// layout under "levelPlanner", keyed by the field names. Enumerations are given by
// number or by value name; a missing key keeps the field's initialiser.
//
//   { "levelType": "Default", "endSequenceType": "Pinata",
//     "levelPlanner": { "levelLength": 150, "curvePositions": [60, 90],
//       "items": [ { "itemType": "Multiplier", "spaceAfer": 10, "multiplierConfig": "Double",
//                    "multipliers": [ { "multiplierType": "Height", "mathOp": "Add", "value": 30 },
//                                     { "multiplierType": "Width", "mathOp": "Add", "value": 10 } ]
//                                     } ] } }
#include <filesystem>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/content/problems.hpp"
#include "level/level_controller.hpp"
#include "level/level_enum_names.hpp"
#include "track_items/track_item_enum_names.hpp"

namespace content {
class FieldReader;
}  // namespace content

// Record readers, found by the field reader.
void readFields(content::FieldReader& reader, ZipLineController::ItemTypeCount& record);
void readFields(content::FieldReader& reader, LevelController::ZipLineProperties& record);
void readFields(content::FieldReader& reader,
                LevelController::LevelItem::MultiplierProperties& record);
void readFields(content::FieldReader& reader,
                LevelController::LevelItem::AlternatingPowerupType& record);
void readFields(content::FieldReader& reader, LevelController::LevelItem& record);
void readFields(content::FieldReader& reader, LevelController::LevelPlanner& record);
// The fields a level file carries; what generation fills in is left alone.
void readFields(content::FieldReader& reader, LevelController& level);

// Reads a parsed level file into `level`. False when it is not an object at all.
bool readLevel(const nlohmann::json& json, std::string_view displayName, LevelController& level,
               content::Problems& problems);
// Reads the file at `path`. False when it is missing or unreadable as a whole; field
// problems are reported and leave the rest read.
bool loadLevelFile(const std::filesystem::path& path, std::string_view displayName,
                   LevelController& level, content::Problems& problems);

// How many gates a multiplier arrangement creates.
int gateCount(LevelController::LevelItem::MultiplierConfig config);

// The layout rules generation relies on, and the ranges of the fields.
void checkLevelLayout(const LevelController& level, std::string_view displayName,
                      content::Problems& problems);
