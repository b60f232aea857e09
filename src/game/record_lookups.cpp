// From a component to the records of the manager it works for: the manager of the nearest
// level above it, else the live one in the scene.
#include "engine/core/world.hpp"
#include "game/effect_pools.hpp"
#include "game/game_manager.hpp"
#include "game/game_sounds.hpp"
#include "level/level_controller.hpp"

namespace {

GameManager* managerOf(const eng::Component& component) {
    for (const eng::Node* n = &component.node(); n; n = n->parent())
        if (const LevelController* level = n->get<LevelController>())
            if (GameManager* gm = level->gameManager.get()) return gm;
    eng::Node* named = component.world().find("GameManager");
    return named ? named->get<GameManager>() : nullptr;
}

}  // namespace

GameSounds* GameSounds::of(const eng::Component& component) {
    GameManager* gm = managerOf(component);
    return gm ? &gm->sounds : nullptr;
}

EffectPools* EffectPools::of(const eng::Component& component) {
    GameManager* gm = managerOf(component);
    return gm ? &gm->pools : nullptr;
}
