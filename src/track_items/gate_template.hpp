#pragma once
// The multiplier gate template (the game manager's multiplierPrefab), built from
// content/templates/gate.json. The gate stands with its origin on the track surface and
// its panel facing -z, towards the runner coming along +z; it is half the track wide, for
// the left or right half (x = -1.5 or +1.5).
//
//   MultiplierGate                 MultiplierTriggerController, box trigger ("Trigger" layer)
//     Scaler                       scaler: the panel, stretched in height by UpdateScale
//       Panel                      sprite (tinted by sign)
//       TextPosition, TopBarPosition
//       TallerLeft ... ThinnerRight  the four arrow sets, two arrows each
//     NumberText                   numberTexts[0]: sign and value, tilted to the camera
//     TopBar / TopBarSprite        topBarContainer / topBarSprite
//     PostLeft, PostRight          meshes (stay when the gate is taken)
//     HitParticles                 hidden until the gate is taken
//     TrackRaycastOrigin
#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.hpp"
#include "game/content/problems.hpp"

// A missing record or key keeps the built-in look. A bad value is reported with the file,
// the record and the field and keeps its default, so the template is always usable.
eng::Node& buildGateTemplate(eng::World& world, const nlohmann::json& gateJson,
                             content::Problems& problems);
