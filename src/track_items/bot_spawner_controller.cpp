/*
 * Creates bots from the game manager's template at places relative to the spawner and wakes them
 * in the order they were added. AddBot must have filled the list before ActivateBots runs, because
 * the activation flag lets it go through the list just once.
 */
#include "track_items/bot_spawner_controller.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "track_items/bot_controller.hpp"

void BotSpawnerController::InitSpawner(LevelController* owner) {
    level = owner;
}

void BotSpawnerController::AddBot(const eng::Vec2& coords, float zPosConversion) {
    LevelController* owner = level.get();
    GameManager* gm = owner ? owner->gameManager.get() : nullptr;
    const eng::Node* tpl = gm ? gm->track.botPrefab.get() : nullptr;
    if (!tpl) return;
    eng::Node& copy = world().instantiate(*tpl, &owner->node());
    auto* bot = copy.get<BotController>();
    if (!bot) {
        world().destroy(copy);
        return;
    }
    const eng::Vec3 here = node().position();
    const float x = std::clamp(coords.x, -maxDistanceFromCenter, maxDistanceFromCenter);
    bot->InitBot(owner, {here.x + x, here.y, here.z + coords.y * zPosConversion});
    bots.emplace_back(bot);
}

void BotSpawnerController::ActivateBots() {
    if (isActivated) return;
    isActivated = true;
    eng::Tweens* tweens = world().system<eng::Tweens>();
    for (size_t i = 0; i < bots.size(); ++i) {
        // Without the tween system there is nothing to wait on, so the bots all wake at once.
        if (i == 0 || !tweens) {
            if (BotController* bot = bots[i].get()) bot->ActivateBot();
            continue;
        }
        // Delays count from the crossing: at 0.25 the third bot (i = 2) wakes after 0.5 seconds.
        // The copied reference is tested then, as the bot may be gone.
        tweens
            ->after(delay * static_cast<float>(i),
                    [bot = bots[i]] {
                        if (BotController* b = bot.get()) b->ActivateBot();
                    })
            .owner(eng::ObjectRef(this));
    }
}
