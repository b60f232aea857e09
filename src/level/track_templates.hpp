#pragma once
// The track-piece templates: the straight section, the vertical curve (with its chord
// segment and incline triggers) and the zip line, built from content/templates/track.json.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.hpp"
#include "game/content/problems.hpp"

struct TrackTemplates {
    eng::Ref<eng::Node> trackSection;       // carries TrackSectionController
    eng::Ref<eng::Node> trackCurvePlotter;  // carries TrackCurvePlotController
    // A checkerboard with the finish trigger ("PlayerReachedCheckerBoard").
    eng::Ref<eng::Node> finishLine;
    eng::Ref<eng::Node> zipLine;  // carries ZipLineController
};

// A missing record keeps the built-in look. A bad value is reported with the file, the
// template and the field, and keeps its default, so the templates are always usable.
TrackTemplates buildTrackTemplates(eng::World& world, const nlohmann::json& track,
                                   content::Problems& problems);
