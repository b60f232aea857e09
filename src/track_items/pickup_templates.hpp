#pragma once
// The pickup templates: the gem, the gem stack, the four power-ups and the two boosters,
// built from content/templates/pickups.json. Each is modelled with its origin on the track
// surface, facing the runner (+z), its trigger on the root beside its component.
#include <array>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.hpp"
#include "game/content/problems.hpp"

struct PickupTemplates {
    eng::Ref<eng::Node> gemPrefab;       // GemController
    eng::Ref<eng::Node> gemStackPrefab;  // GemStackController, stacking gemPrefab
    // PowerUpController of each type.
    eng::Ref<eng::Node> powerupTallerPrefab, powerupShorterPrefab, powerupWiderPrefab,
        powerupThinnerPrefab;
    // BoosterController: [0] Shield, [1] Time.
    std::array<eng::Ref<eng::Node>, 2> boosterPrefabs;
};

// A missing record keeps the built-in look. A bad value is reported with the file, the
// template and the field, and keeps its default, so the templates are always usable.
PickupTemplates buildPickupTemplates(eng::World& world, const nlohmann::json& pickups,
                                     content::Problems& problems);
