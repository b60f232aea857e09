#pragma once
// The town's building templates and the shared video-prompt card, built from
// content/templates/buildings.json. A building stands with its origin at the centre of
// its plot; the pad lies in front of it, towards -z.
//
//   <templateName>                 MetaBuildableItemController
//     Footprint                    footprintContainer: plot, title, ring, percentage
//     Trigger                      triggerContainer: pad with a trigger box
//                                  (MetaBuildableItemTriggerController), title, counter, icons
//     Building                     buildingContainer: the parts (MetaBuildingPartController)
//     TargetPoint0..               where thrown resources land
//
//   MetaRvButtonPopup              MetaRvPromptUiController
//     Container / Scaler           card, text and the button (layer "MetaButtonPopup")
//
//   MetaResourceThrow              MetaResourceThrowController
//     Pivot / EndPoint             the swinging arm
//     Resource / Gem, Ball         the looks that ride the arm's end
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.hpp"
#include "game/content/problems.hpp"

struct BuildingTemplates {
    std::vector<eng::Node*> buildings;  // in file order
    eng::Node* rvButtonPopup = nullptr;
    eng::Node* resourceThrow = nullptr;

    // The building template of that name, or null.
    eng::Node* find(const std::string& templateName) const;
};

// A bad value is reported with the file, the record and the field and keeps its default;
// a building record that is not an object is reported and left out.
BuildingTemplates buildBuildingTemplates(eng::World& world, const nlohmann::json& json,
                                         content::Problems& problems);
