// A block's kiosks: placed with the block, opened once the runner has landed, and taken
// out of the list when used.
#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "meta/meta_block_section_controller.hpp"
#include "meta/meta_game_controller.hpp"
#include "meta/meta_kiosk_slot.hpp"
#include "meta/meta_rv_kiosk_controller.hpp"

using Kiosk = MetaRvKioskController;

// Slots are gathered before anything is placed, so the walk over the children has ended when
// instantiate adds new ones. Inactive slots are passed over.
void MetaBlockSectionController::placeSlotKiosks() {
    std::vector<eng::Node*> slots;
    for (eng::Node* child : node().children())
        if (child->activeSelf() && child->get<MetaKioskSlot>()) slots.push_back(child);
    if (slots.empty()) return;
    const MetaGameController* m = metaGame.get();
    const eng::Node* prefab = m ? m->metaRvKioskPrefab.get() : nullptr;
    // A template without a Kiosk counts as no template, which is what lets the loop below use the
    // result of get<Kiosk>() without a null test.
    if (prefab && !prefab->get<Kiosk>()) prefab = nullptr;
    if (!prefab)
        eng::logError("block " + blockName + ": no kiosk template; its " +
                      std::to_string(slots.size()) + " kiosk(s) are left out");
    for (eng::Node* slotNode : slots) {
        if (prefab) {
            eng::Node& n = world().instantiate(*prefab, &node());
            n.setLocalPosition(slotNode->localPosition());
            n.setLocalEulerAngles(slotNode->localEulerAngles());
            n.setName(slotNode->name());
            n.get<Kiosk>()->rvType = slotNode->get<MetaKioskSlot>()->rvType;
        }
        // The slot is retired whether or not a kiosk took its place. Switching it off first keeps
        // it out of any later scan, because the scan accepts only active slots.
        slotNode->setActive(false);
        world().destroy(*slotNode);
    }
}

void MetaBlockSectionController::OnPlayerCompletedJumpIntoMetaGame() {
    eng::Tweens& tweens = eng::Tweens::install(world());
    // Kiosks start growing at 0.25 s and take 0.25 s, so they reach full size at about 0.5 s, when
    // the walkers start.
    tweens.after(kKioskInitDelay, [this] { InitKiosksWithScaleUp(kKioskScaleUpSeconds); })
        .owner(eng::ObjectRef(this));
    tweens.after(kWalkersAfterLanding, [this] { InitSpawners(); }).owner(eng::ObjectRef(this));
}

void MetaBlockSectionController::InitKiosksWithScaleUp(float seconds) {
    for (eng::Node* child : node().children())
        if (Kiosk* k = child->get<Kiosk>()) {
            // A second landing on the same block opens nothing twice.
            if (k->opened) continue;
            k->InitKiosk(this);
            kiosks.push_back(eng::Ref<Kiosk>(*k));
        }
    eng::Tweens& tweens = eng::Tweens::install(world());
    for (const eng::Ref<Kiosk>& ref : kiosks)
        if (Kiosk* k = ref.get()) {
            // Scale drops to zero before the tween is made, so growth runs from nothing to 1.
            k->node().setLocalScale(0.0f);
            tweens.scale(k->node(), 1.0f, seconds).ease(eng::Ease::InOutQuad);
        }
}

void MetaBlockSectionController::RemoveKiosk(Kiosk& kiosk) {
    // Matching is by address. A reference whose kiosk is gone yields null and never matches, so it
    // stays listed and the loops here skip it.
    std::erase_if(kiosks, [&kiosk](const eng::Ref<Kiosk>& k) { return k.get() == &kiosk; });
}

void MetaBlockSectionController::OnLivePlayerHeightChange(float height) {
    // The list is filled by InitKiosksWithScaleUp, so changes that come before the first landing
    // reach no kiosk.
    for (const eng::Ref<Kiosk>& ref : kiosks)
        if (Kiosk* k = ref.get()) k->OnLivePlayerHeightChange(height);
}

void MetaBlockSectionController::OnLivePlayerWidthChange(float width) {
    for (const eng::Ref<Kiosk>& ref : kiosks)
        if (Kiosk* k = ref.get()) k->OnLivePlayerWidthChange(width);
}
