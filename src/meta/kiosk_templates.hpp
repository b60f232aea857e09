#pragma once
// The town's kiosk template, built from content/templates/kiosks.json: the look of the
// stand and the offer table every kiosk carries. A kiosk stands with its origin at the
// centre of its pad; the town camera looks at it from -z.
//
//   MetaRvKiosk                    MetaRvKioskController, the pad's trigger box
//     Footprint                    footprint: rim and Fill (fillSprite), the labels
//       Title                      titleText
//       SingleUpgrade              singleUpgradeContainer: count, TallerIcon, WiderIcon
//       DoubleUpgrade              doubleUpgradeContainer: both counts beside their icons
//       KeepSizeCaption            keepSizeSubText
//       Stand / PlayerPosition     playerPosition: where the figure stands and turns
//     PopupUIPosition              where the shared video prompt is attached
#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.hpp"
#include "game/content/enum_names.hpp"
#include "game/content/problems.hpp"
#include "meta/meta_rv_kiosk_controller.hpp"

content::EnumNames<MetaRvKioskController::KioskRvType> enumNames(
    MetaRvKioskController::KioskRvType);
content::EnumNames<MetaRvKioskController::ControlsConfig> enumNames(
    MetaRvKioskController::ControlsConfig);

namespace content {
class FieldReader;
}
void readFields(content::FieldReader& r, MetaRvKioskController::RvTypeProperties& offer);

struct KioskTemplates {
    eng::Node* kiosk = nullptr;
};

// A bad value is reported with the file, the record and the field and keeps its default;
// an offer naming a placement outside the kiosks' eleven is refused, and so is a table
// without an offer for every kiosk type.
KioskTemplates buildKioskTemplates(eng::World& world, const nlohmann::json& json,
                                   content::Problems& problems);
