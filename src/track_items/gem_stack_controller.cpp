/*
 * Places a column of gems as children of one node and slides that node, so the whole column moves
 * together. InitGemStack belongs before StartMovement, since it sets the node's position itself.
 */
#include "track_items/gem_stack_controller.hpp"

#include "engine/core/world.hpp"
#include "level/level_controller.hpp"
#include "track_items/gem_controller.hpp"

void GemStackController::InitGemStack(LevelController* owner, const eng::Vec3& position,
                                      int gemCount, float startHeight, float stepHeight) {
    level = owner;
    node().setPosition(position);
    const eng::Node* gemTemplate = gemPrefab.get();
    if (!gemTemplate) return;
    // Start 0.5 and step 0.6 put three gems at 0.5, 1.1 and 1.7. A count of 0 or less adds none.
    for (int i = 0; i < gemCount; ++i) {
        eng::Node& gem = world().instantiate(*gemTemplate, &node());
        gem.setLocalPosition({0, startHeight + static_cast<float>(i) * stepHeight, 0});
        if (GemController* controller = gem.get<GemController>()) controller->InitGem(owner);
    }
}

void GemStackController::StartMovement(const eng::Vec3& start, const eng::Vec3& end,
                                       MovementDirection direction, float delay) {
    startPoint = start;
    endPoint = end;
    enableMovement = true;
    movementDirection = direction;
    SideSlide::start(node(), start.x, end.x, direction, movementDuration, movementEase, delay);
}
