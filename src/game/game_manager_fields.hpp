#pragma once
// Reading the manager's editor-set values from content ("GameManager" in
// content/game_manager.json, and the driver's config overrides). A missing key keeps the
// field initialiser; every problem names the file and the field.
#include "game/content/field_reader.hpp"
#include "game/game_manager.hpp"

void readFields(content::FieldReader& r, GameManager& gm);
// What the game relies on beyond single values: a cohort switch that parses, pinata
// colours to wrap into, and lookup tables in a usable order.
void checkGameManagerValues(const GameManager& gm, std::string_view file,
                            content::Problems& problems);
void readFields(content::FieldReader& r, GameplayConfig::CamDistanceForMatchCount& entry);
void readFields(content::FieldReader& r, GameplayConfig::PinataScaleProperties& entry);
void readFields(content::FieldReader& r, GameplayConfig::PinataColor& entry);
