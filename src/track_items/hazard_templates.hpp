#pragma once
// The hazard templates: the target dropper, the pool, the bomb, the bot spawner and the
// bot, built from content/templates/hazards.json. Each is modelled with its origin on the
// track surface, facing the runner coming along +z.
//
//   TargetDropper                   TargetDropperController
//     Trigger                       sphere tagged "TargetDropper" ("Trigger" layer), moved to the
//     target Height                        local y = the post's height; the three variants hang
//     from it
//       Left/Right/CenterContainer  one is shown; post or gantry, a rotator and its mount
//     Target                        the bullseye, parented to the chosen mount
//   Pool                            PoolController; one unit long, stretched along z
//     NearEdge > EnterTrigger       PoolTriggerController (Enter), box
//     CenterScalable                interior walls and floor, the opening's depth mask
//       CenterEndPoint              local (0, 0, 1): where the far edge goes
//     FarEdge > ExitTrigger         PoolTriggerController (Exit), box
//     Water, Shade, Ripples         water plane, see-through depth shade, ripple emitter
//   Bomb                            BombController, trigger sphere on the root
//     MeshContainer > Mesh          the spiked ball and its fuse; Explosion (particles)
//   BotSpawner                      BotSpawnerController, box across the track on the root
//   Bot                             BotController, sphere on the root
//     Model > Body, Head, Arms      ModelTop aims the throw
#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.hpp"
#include "game/content/problems.hpp"

struct HazardTemplates {
    eng::Ref<eng::Node> targetDropperPrefab;  // TargetDropperController
    eng::Ref<eng::Node> poolPrefab;           // PoolController
    eng::Ref<eng::Node> bombPrefab;           // BombController
    eng::Ref<eng::Node> botSpawnerPrefab;     // BotSpawnerController
    eng::Ref<eng::Node> botPrefab;            // BotController
};

// A missing record keeps the built-in look. A bad value is reported with the file, the
// template and the field, and keeps its default, so the templates are always usable.
HazardTemplates buildHazardTemplates(eng::World& world, const nlohmann::json& hazards,
                                     content::Problems& problems);
