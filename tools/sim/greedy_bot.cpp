#include "sim/greedy_bot.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/game_manager.hpp"
#include "track_items/bomb_controller.hpp"
#include "track_items/bot_controller.hpp"
#include "track_items/bot_spawner_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/multiplier_trigger_controller.hpp"
#include "track_items/power_up_controller.hpp"
#include "track_items/rotating_platform_controller.hpp"

namespace sim {

namespace {

constexpr float kLookAhead = 14;   // units of track the bot weighs
constexpr float kWidthWeight = 8;  // a unit of width is worth more than one of height
constexpr float kRadToDeg = 57.2957795f;
// A team-mate fights for the runner at the end: worth more than any gate.
constexpr float kTeamMateScore = 2;
// Harm to run round: a bomb takes height and width at once, a bot one hit.
constexpr float kBombScore = -1.5f;
constexpr float kHitScore = -0.5f;

using Candidate = GreedyBot::Candidate;

// What taking this gate would do to the runner, as one number; dying is worst.
float gateScore(const MultiplierTriggerController& gate, const PlayerController& player,
                float multiplier) {
    using Type = MultiplierTriggerController::MultiplierType;
    if (gate.type == Type::Height)
        return gate.ApplyTo(player.currentHeight, multiplier) - player.currentHeight;
    float width = std::clamp(gate.ApplyTo(player.currentWidth, multiplier), 0.0f, 1.0f);
    if (width <= player.minWidthPadded) return -1000;
    return (width - player.currentWidth) * kWidthWeight;
}

float powerUpScore(PowerUpController::PowerUpType type) {
    using Type = PowerUpController::PowerUpType;
    switch (type) {
        case Type::Taller:
            return 0.05f;
        case Type::Wider:
            return 0.025f * kWidthWeight;
        default:
            return -0.1f;
    }
}

void consider(const eng::Node& node, const PlayerController& player, float multiplier, float fromZ,
              std::vector<Candidate>& out) {
    if (!node.activeInHierarchy()) return;
    const eng::Vec3 p = node.position();
    if (p.z <= fromZ || p.z >= fromZ + kLookAhead) return;
    if (auto* gate = node.get<MultiplierTriggerController>()) {
        if (!gate->isSpent()) out.push_back({p.x, p.z, gateScore(*gate, player, multiplier)});
    } else if (auto* powerUp = node.get<PowerUpController>()) {
        if (!powerUp->isHit) out.push_back({p.x, p.z, powerUpScore(powerUp->powerupType)});
    } else if (auto* gem = node.get<GemController>()) {
        if (!gem->isHit) out.push_back({p.x, p.z, 0.01f});
    } else if (auto* bomb = node.get<BombController>()) {
        if (!bomb->hasBeenTriggered) out.push_back({p.x, p.z, kBombScore});
    } else if (auto* spawner = node.get<BotSpawnerController>()) {
        for (const eng::Ref<BotController>& ref : spawner->bots)
            if (const BotController* bot = ref.get(); bot && !bot->hasBeenThrown) {
                const eng::Vec3 at = bot->node().position();
                if (at.z > fromZ && at.z < fromZ + kLookAhead)
                    out.push_back({at.x, at.z, kHitScore});
            }
    } else if (auto* mate = node.get<PlayerController>()) {
        if (mate->playerMode == PlayerController::PlayerMode::Collectible &&
            mate->collectibleState == PlayerController::CollectibleState::Default)
            out.push_back({p.x, p.z, kTeamMateScore});
    }
}

// Items are the level's own children, or ride a rotating platform's turntable.
void collect(const eng::Node& level, const PlayerController& player, float multiplier, float fromZ,
             std::vector<Candidate>& out) {
    for (size_t i = 0; i < level.childCount(); ++i) {
        const eng::Node& item = *level.child(i);
        consider(item, player, multiplier, fromZ, out);
        if (item.position().z < fromZ - 10 || item.position().z > fromZ + kLookAhead + 10) continue;
        if (auto* platform = item.get<RotatingPlatformController>())
            if (const eng::Node* turntable = platform->rotator.get())
                for (size_t j = 0; j < turntable->childCount(); ++j)
                    consider(*turntable->child(j), player, multiplier, fromZ, out);
    }
}

// The sideways position to run through: the best thing of the nearest row that matters, or
// the side away from the nearest harm.
float chooseTarget(const std::vector<Candidate>& candidates, float currentX) {
    if (candidates.empty()) return currentX;
    const Candidate* nearest = &candidates.front();
    for (const Candidate& c : candidates)
        if (c.z < nearest->z) nearest = &c;
    // Everything within a couple of units of the nearest row decides together.
    const Candidate* best = nullptr;
    const Candidate* worst = nullptr;
    for (const Candidate& c : candidates) {
        if (c.z > nearest->z + 2) continue;
        if (!best || c.score > best->score) best = &c;
        if (!worst || c.score < worst->score) worst = &c;
    }
    if (best->score > 0) return best->x;
    // Nothing good: stay clear of the harm.
    if (worst->score < 0) return worst->x > 0 ? -2.0f : 2.0f;
    return currentX;
}

}  // namespace

void GreedyBot::beforeFrame(eng::World& world, GameManager& gm) {
    eng::Pointer& pointer = world.pointer();
    const eng::Vec2 centre = world.screenSize() * 0.5f;
    if (!pointer.held()) {
        pointer.press(centre);
        return;
    }
    PlayerController* player = gm.cast.player.get();
    LevelController* level = gm.currentLevel.get();
    eng::Node* heading = player ? player->yRotation.get() : nullptr;
    if (!player || !level || !heading || gm.state != GameManager::GameState::InPlay) return;

    const eng::Vec3 at = player->node().position();
    std::vector<Candidate>& candidates = candidates_;
    candidates.clear();  // keeps its room: a frame of the bot allocates nothing once warm
    collect(level->node(), *player, gm.config.playerSizeChangeMultiplier, at.z + 0.5f, candidates);
    targetX_ = chooseTarget(candidates, at.x);

    // Aim the heading at the target a few units ahead; the game eases the heading back by a
    // tenth every frame after the turn, so the turn makes up for that.
    const eng::Vec3 f = heading->forward();
    const float yaw = std::atan2(f.x, f.z) * kRadToDeg;
    float nearest = at.z + 6;
    for (const Candidate& c : candidates)
        nearest = std::min(nearest, c.z);
    const float ahead = std::max(3.0f, nearest - at.z);
    const float wanted = std::clamp(std::atan2(targetX_ - at.x, ahead) * kRadToDeg, -40.0f, 40.0f);
    const float turn = std::clamp(wanted / 0.9f - yaw, -15.0f, 15.0f);
    pointer.move({pointer.position().x + turn, pointer.position().y});
}

}  // namespace sim
