// Damage from the track and the end sequence. A hit takes height while there is any and
// width after that, so a runner shrinks before it thins out and dies; a bomb takes both.
#include "game/game_manager.hpp"
#include "player/player_controller.hpp"

namespace {

// Large size multipliers hit a little softer, so a big runner is not worn down faster
// than it grows.
float softenedMultiplier(float m) {
    if (m >= 2 && m < 2.5f) return m * 0.95f;
    if (m >= 2.5f && m < 3) return m * 0.92f;
    if (m >= 3 && m < 3.5f) return m * 0.9f;
    return m;
}

float afterHit(float size, float damage, bool doubled) {
    if (size < damage) return 0;
    return size - (doubled ? 2 * damage : damage);
}

}  // namespace

void PlayerController::OnEndSequenceMultiStepHit() {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    switch (playerMode) {
        case PlayerMode::Collectible:
        case PlayerMode::CollectibleMatch:
            if (collectibleState == CollectibleState::Fighting) {
                if (gm->cast.player.get() == this)
                    gm->DoHaptic(platform::HapticType::HeavyImpact, true);
                else
                    gm->DoHaptic(platform::HapticType::Selection);
            }
            break;
        case PlayerMode::LivePlayer:
            gm->DoHaptic(platform::HapticType::RigidImpact);
            if (boosterShieldEnabled) {
                gm->PlaySound(GameManager::GameSound::Fizzle);
                return;
            }
            break;
        default:
            return;
    }
    const float m = softenedMultiplier(gm->config.playerSizeChangeMultiplier);
    const bool doubled = gm->config.enableShortEndSequences;
    if (currentHeight > 0)
        ChangeHeight(afterHit(currentHeight, m * multiStepHitHeightDamage, doubled));
    else if (currentWidth > 0)
        ChangeWidth(afterHit(currentWidth, m * multiStepHitWidthDamage, doubled));
}

void PlayerController::DoBombHitDamage() {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    const float m = gm->config.playerSizeChangeMultiplier;
    ChangeHeight(currentHeight - bombHeightDamage * m);
    ChangeWidth(currentWidth - bombWidthDamage * m);
}
