#pragma once
// The barrier templates: the road barrier, the three crossbars (whole track, left half,
// right half), the three rotating bars (full width, half width on a centre pole, one side
// from a pole at its end) and the rotating platform, built from content/templates/
// barriers.json. Each is modelled with its origin on the track surface, facing the runner
// coming along +z.
//
//   Crossbar / RotatingBar          CrossbarBarrierController / RotatingBarController
//     Post(s) or Pole               stay when the bar breaks
//     YPosition                     local height = the bar's top
//       (Rotator)                   rotating bars only: spun about its up axis
//         TopTrim                   the yellow cap, flies with a broken bar
//         Bar0 ... Bar3             barriers[size]: stripes, a box collider made solid at the break
//           HitZone                 BarricadeTriggerController, box trigger ("Trigger" layer)
//             Top, Bottom           the zone's edges
//     ThrowDirection                its forward: where a broken bar flies
//
//   RotatingPlatform                RotatingPlatformController
//     Rotator                       the disc and every slot (children, so they turn with it)
#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.hpp"
#include "game/content/problems.hpp"

struct BarrierTemplates {
    eng::Ref<eng::Node> roadBarrierPrefab;  // RoadBarrierController
    // CrossbarBarrierController.
    eng::Ref<eng::Node> crossbarBarrierPrefab, crossbarBarrierLeftPrefab,
        crossbarBarrierRightPrefab;
    // RotatingBarController.
    eng::Ref<eng::Node> rotatingBarFullWidthPrefab, rotationBarHalfWidthCenterPrefab,
        rotationBarHalfWidthOneSidePrefab;
    eng::Ref<eng::Node> rotatingPlatformPrefab;  // RotatingPlatformController
};

// A missing record keeps the built-in look. A bad value is reported with the file, the
// template and the field, and keeps its default, so the templates are always usable.
BarrierTemplates buildBarrierTemplates(eng::World& world, const nlohmann::json& barriers,
                                       content::Problems& problems);
