/*
 * Reads a block's kiosk entries, reports the ones that do not fit and adds slot nodes to the block
 * template. readFields fills the settings, checkKioskPlacements compares axis-aligned rectangles
 * on the ground, and addKioskSlots makes the nodes. The check only reports: the list it gets is
 * const, so a badly placed kiosk still gets its slot, while one without a type gets none.
 */
#include "meta/block_kiosk_placements.hpp"

#include <cmath>

#include "engine/core/node.hpp"
#include "meta/kiosk_templates.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "meta/meta_kiosk_slot.hpp"

namespace {

// Half the side of the ground a kiosk takes: its pad and a step around it.
constexpr float kKioskHalfSide = 1.5f;

struct Rect {
    eng::Vec2 centre, half;
    bool overlaps(const Rect& o) const {
        // Strict comparison, so rectangles that merely touch do not overlap: two kiosks exactly 3
        // apart along x pass (3 < 1.5 + 1.5 is false).
        return std::abs(centre.x - o.centre.x) < half.x + o.half.x &&
               std::abs(centre.y - o.centre.y) < half.y + o.half.y;
    }
};

Rect kioskRect(const KioskPlacementSettings& k) {
    // The square stays aligned with the block's axes whatever the kiosk's rotation.
    return {k.position, eng::Vec2(kKioskHalfSide)};
}

// The first child named `name` with its local scale, under `parent`.
const eng::Node* childNamed(const eng::Node* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (const eng::Node* child : parent->children())
        if (child->name() == name) return child;
    return nullptr;
}

// A building's plot and pad on the block, from its template's plot and pad boxes.
std::vector<std::pair<std::string, Rect>> buildingRects(const PlacedBuilding& b) {
    std::vector<std::pair<std::string, Rect>> out;
    const auto* site = b.prefab ? b.prefab->get<MetaBuildableItemController>() : nullptr;
    // A building without a prefab or without the controller yields no rectangles, so kiosks are
    // not tested against it.
    if (!site) return out;
    if (const eng::Node* plot = childNamed(site->footprintContainer.get(), "Plot")) {
        // The plot's scale is its size in the block and its centre is taken as the building's
        // position: a 6 by 4 plot gives half sides 3 and 2.
        const eng::Vec3 s = plot->localScale();
        out.push_back({"plot", {b.position, eng::Vec2(s.x / 2, s.z / 2)}});
    }
    if (const eng::Node* trigger = site->triggerContainer.get()) {
        const eng::Vec3 at = trigger->localPosition();
        const eng::Node* pad = childNamed(trigger, "Pad");
        // A trigger without a "Pad" child counts as a 2 by 2 pad.
        const eng::Vec3 s = pad ? pad->localScale() : eng::Vec3(2, 0, 2);
        out.push_back({"pad", {b.position + eng::Vec2(at.x, at.z), eng::Vec2(s.x / 2, s.z / 2)}});
    }
    return out;
}

}  // namespace

void readFields(content::FieldReader& r, KioskPlacementSettings& s) {
    s.hasType = r.read("type", s.type);
    // hasType stays false here, which is what makes addKioskSlots skip the entry instead of using
    // the default type.
    if (!s.hasType)
        r.report("type", "a kiosk type is needed (GetTaller100 ... KeepSizeOnNextLevel)");
    r.read("position", s.position);
    r.read("rotation", s.rotation, content::between(-360, 360));
}

void checkKioskPlacements(const std::vector<KioskPlacementSettings>& kiosks,
                          const eng::Vec2& blockSize, const std::vector<PlacedBuilding>& buildings,
                          content::Problems& problems, const std::string& file,
                          const std::string& blockPath) {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, Rect>>>> sites;
    for (const PlacedBuilding& b : buildings)
        sites.push_back({b.name, buildingRects(b)});
    for (size_t i = 0; i < kiosks.size(); ++i) {
        const std::string path = content::joinPath(blockPath, content::indexed("kiosks", i));
        const Rect rect = kioskRect(kiosks[i]);
        // The kiosk's whole square must fit: in a block 24 wide, x = 10.5 still passes because
        // 10.5 + 1.5 is not above 12.
        if (std::abs(rect.centre.x) + rect.half.x > blockSize.x / 2 ||
            std::abs(rect.centre.y) + rect.half.y > blockSize.y / 2) {
            problems.add(file, path, "position", "the kiosk does not fit inside the block");
            continue;
        }
        for (const auto& [name, rects] : sites)
            for (const auto& [part, r] : rects)
                if (rect.overlaps(r))
                    problems.add(file, path, "position",
                                 "the kiosk stands on the " + part + " of " + name);
        // Looking only at earlier kiosks reports an overlapping pair once, on the later of the
        // two.
        for (size_t j = 0; j < i; ++j)
            if (rect.overlaps(kioskRect(kiosks[j])))
                problems.add(file, path, "position",
                             "the kiosk stands on kiosks[" + std::to_string(j) + "]");
    }
}

void addKioskSlots(eng::World& world, eng::Node& block,
                   const std::vector<KioskPlacementSettings>& kiosks) {
    for (const KioskPlacementSettings& k : kiosks) {
        if (!k.hasType) continue;
        eng::Node& n =
            world.createTemplateNode("Kiosk_" + std::string(content::enumName(k.type)), &block);
        n.setLocalPosition({k.position.x, 0, k.position.y});
        n.setLocalEulerAngles({0, k.rotation, 0});
        n.add<MetaKioskSlot>().rvType = k.type;
    }
}
