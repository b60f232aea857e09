#pragma once
// The jump pad and the brick wall, built from content/templates/jumps.json. Both are
// modelled with their origin on the track surface, facing the runner coming along +z; the
// node layouts are drawn in jump_pad_controller.hpp and brick_wall_controller.hpp.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.hpp"
#include "game/content/problems.hpp"

struct JumpTemplates {
    eng::Ref<eng::Node> jumpPadPrefab;    // JumpPadController
    eng::Ref<eng::Node> brickWallPrefab;  // BrickWallController
};

// A missing record keeps the built-in look. A bad value is reported with the file, the
// template and the field, and keeps its default, so the templates are always usable.
JumpTemplates buildJumpTemplates(eng::World& world, const nlohmann::json& jumps,
                                 content::Problems& problems);
