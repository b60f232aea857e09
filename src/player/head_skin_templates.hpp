#pragma once
// The head-skin templates: eight hats built from primitives (cap, crown, top hat, cowboy hat,
// horns, bunny ears, halo, propeller cap), their colours and spins read from
// content/templates/head_skins.json. Each is a node named after its hat with a
// HeadMountedSkinController, modelled around the head ball in hat units: the ball has radius
// 0.33 about the origin and the brim sits at y = 0.28, y up and +z the way the figure faces.
// A character puts one on its head ball at local zero, scaled by its headSkinScale.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.hpp"
#include "game/content/problems.hpp"

struct HeadSkinTemplates {
    // By hat name ("Cap", "Crown", "TopHat", "Cowboy", "Horns", "Bunny", "Halo",
    // "Propeller").
    std::map<std::string, eng::Ref<eng::Node>, std::less<>> byName;

    // The hat of that name; null when there is none.
    eng::Node* find(const std::string& name) const;
};

// Every hat is built; a missing record keeps the hat's built-in look, and a bad value is
// reported with the file, the hat and the field and keeps its default.
HeadSkinTemplates buildHeadSkinTemplates(eng::World& world, const nlohmann::json& headSkins,
                                         content::Problems& problems);
