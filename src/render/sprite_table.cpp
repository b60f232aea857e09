/*
 * Looks sprites up by name and answers an unknown name with the one stored under "", using a set
 * of reported names to limit the warnings.
 */
#include "render/sprite_table.hpp"

#include <utility>

#include "engine/core/log.hpp"

namespace render {

SpriteTable::SpriteTable(std::map<std::string, Sprite, std::less<>> sprites)
    : sprites_(std::move(sprites)) {}

bool SpriteTable::has(std::string_view name) const {
    return sprites_.find(name) != sprites_.end();
}

const Sprite* SpriteTable::find(std::string_view name) const {
    auto it = sprites_.find(name);
    // The pointer leads into the table's own map, so it must not outlive the table.
    if (it != sprites_.end()) return &it->second;
    if (reported_.insert(std::string(name)).second)
        eng::logWarning("sprite \"" + std::string(name) +
                        "\" is not in the atlas; drawing a plain rectangle");
    auto plain = sprites_.find("");
    return plain != sprites_.end() ? &plain->second : nullptr;
}

}  // namespace render
