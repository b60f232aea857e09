/*
 * Answers whether the planned layout holds a given item type, reading only the planner, so it
 * works before anything is generated.
 */
#include "level/level_controller.hpp"

#include <algorithm>

bool LevelController::LevelContainsItemType(LevelItem::ItemType type) const {
    if (type == LevelItem::ItemType::ZipLine_UseForPreventOnly)
        return !levelPlanner.zipLines.empty();
    return std::any_of(levelPlanner.items.begin(), levelPlanner.items.end(),
                       [type](const LevelItem& item) { return item.itemType == type; });
}
