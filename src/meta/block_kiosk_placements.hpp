#pragma once
// The kiosks a block template lists under "kiosks" in content/templates/blocks.json: the
// offer, where on the block it stands and which way it faces. They stand on open ground,
// inside the block, clear of the buildings' plots and pads and of each other.
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "game/content/field_reader.hpp"
#include "meta/meta_rv_kiosk_controller.hpp"

struct KioskPlacementSettings {
    bool hasType = false;
    MetaRvKioskController::KioskRvType type = MetaRvKioskController::KioskRvType::SizeUp100;
    eng::Vec2 position{0, 0};  // x, z
    float rotation = 0;        // degrees about the vertical
};

void readFields(content::FieldReader& r, KioskPlacementSettings& s);

// A building's place in the block, for the clearance check.
struct PlacedBuilding {
    std::string name;
    eng::Vec2 position;
    const eng::Node* prefab = nullptr;
};

// Reports each kiosk that stands outside the block or on a building's plot, on its pad or
// on another kiosk.
void checkKioskPlacements(const std::vector<KioskPlacementSettings>& kiosks,
                          const eng::Vec2& blockSize, const std::vector<PlacedBuilding>& buildings,
                          content::Problems& problems, const std::string& file,
                          const std::string& blockPath);

// The block's kiosk slots (MetaKioskSlot), named "Kiosk_<type>".
void addKioskSlots(eng::World& world, eng::Node& block,
                   const std::vector<KioskPlacementSettings>& kiosks);
