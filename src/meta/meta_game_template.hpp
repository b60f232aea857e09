#pragma once
// The town template the end sequence places behind the boss: a MetaGameController with the
// block templates in building order, the resource-throw template and the video prompt
// shared by buildings without their own.
#include "engine/core/world.hpp"
#include "meta/block_templates.hpp"
#include "meta/building_templates.hpp"

eng::Node& buildMetaGameTemplate(eng::World& world, const BlockTemplates& blocks,
                                 const BuildingTemplates& buildings);
