/*
 * Notes where the source object stands on first enable, then answers a press by spawning a copy
 * there, if the source still exists.
 */
#include "ambient/duplicate_object_controller.hpp"

#include "engine/core/world.hpp"

void DuplicateObjectController::onFirstEnable() {
    if (eng::Node* source = objToDup.get()) startPos = source->position();
}

void DuplicateObjectController::onFrame() {
    if (!world().pointer().down()) return;
    eng::Node* source = objToDup.get();
    if (!source) return;
    eng::Node& copy = world().instantiate(*source);
    copy.setPosition(startPos);
}
