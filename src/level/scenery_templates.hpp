#pragma once
// The environment scenery: the world beside the track (clouds, city blocks, mesas, planets,
// ocean, forest, gem crystals, stadium), one template per environment look, built from
// content/templates/scenery.json. Each template carries an EnvironmentMeshController and
// is made to sit under a level at the world origin, framing a track that runs along +z
// at x = 0 without ever reaching into it or into the camera's view of it.
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.hpp"
#include "game/content/problems.hpp"

// The most mesh nodes one template may hold: all of it is drawn every frame, on phones.
inline constexpr size_t kSceneryMeshBudget = 150;

// Every stock name ("sceneryClouds", "sceneryCity", ...) is always built; its record in
// the file, when there is one, tunes it. A record of another name adds a template when it
// gives its "style". A bad value is reported with the file, the template and the field
// and keeps its stock value; a layout over the mesh budget is reported and falls back to
// the stock spacing and height.
std::map<std::string, eng::Ref<eng::Node>> buildSceneryTemplates(eng::World& world,
                                                                 const nlohmann::json& scenery,
                                                                 content::Problems& problems);
