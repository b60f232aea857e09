// The manager's sound, haptic and pool calls, played through the records it owns.
#include "game/game_manager.hpp"

// The sound switch and the minimum gaps between sounds are fields of the same record, so this
// forwards every request and decides nothing itself.
void GameManager::PlaySound(GameSound sound) {
    sounds.play(sound, world());
}

// The scale is first turned into a row of pinata properties, and that row supplies the sound
// index. When the look-up gives null nothing plays; there is no fallback to the random glass hit.
void GameManager::PlaySoundGlassHitBasedOnScale(float scale) {
    if (const GameplayConfig::PinataScaleProperties* size = GetPinataPropertiesFromScale(scale))
        sounds.playGlassHit(size->glassHitSoundIndex);
}

void GameManager::PlaySoundGlassHitRandom() {
    sounds.playGlassHitRandom(world());
}

void GameManager::StartSoundZipLine() {
    sounds.startZipLine();
}

void GameManager::StopSoundZipLine() {
    sounds.stopZipLine();
}

void GameManager::DoHaptic(platform::HapticType type, bool force) {
    sounds.haptic(type, force, world());
}

void GameManager::InitBoneSegmentPool() {
    pools.buildBoneSegmentPool(world());
}

// Segments come from the pool that InitBoneSegmentPool builds, so that call belongs before the
// first request.
BoneSegmentController* GameManager::GetNextBoneSegmentFromPool() {
    return pools.nextBoneSegment();
}

void GameManager::InitGemParticlePool() {
    pools.buildGemParticlePool(world());
}

void GameManager::InitPowerUpParticlePool() {
    pools.buildPowerUpParticlePool(world());
}

void GameManager::InitDeadHeadParticlePool() {
    pools.buildDeadHeadParticlePool(world());
}

void GameManager::InitCollectEffectPool() {
    pools.buildCollectEffectPool(world());
}

void GameManager::EnableGemParticlesAtPosition(const eng::Vec3& position) {
    pools.gemParticlesAt(position);
}

void GameManager::EnablePowerupParticlesAtPosition(const eng::Vec3& position,
                                                   PowerUpController::PowerUpType type) {
    pools.powerupParticlesAt(position, type);
}

void GameManager::EnableDeadHeadParticlesAtPosition(const eng::Vec3& position,
                                                    std::shared_ptr<eng::Material> material) {
    // The parameter is already this function's own share of the material, so moving it spares
    // another reference count change. Treat it as given away afterwards.
    pools.deadHeadParticlesAt(position, std::move(material));
}

void GameManager::EnableCollectEffectAtPosition(const eng::Vec3& position) {
    pools.collectEffectAt(position);
}
