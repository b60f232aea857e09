#pragma once
// The zip-line template: three arcs (jump up, cable, landing), the posts at the cable's
// ends, the handle, the carrier chain the rider hangs from and the hanging item, built
// from the "zipLine" record of content/templates/track.json.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.hpp"
#include "game/content/problems.hpp"

// A missing record keeps the built-in ride; a bad value is reported with the file, the
// record and the field, and keeps its default.
eng::Ref<eng::Node> buildZipLineTemplate(eng::World& world, const nlohmann::json& track,
                                         content::Problems& problems);
