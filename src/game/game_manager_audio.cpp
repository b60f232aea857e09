// Every sound and haptic pulse of the game, with the player's settings and the rate
// limits (a request inside a limit's window is dropped, not queued), and the effect
// pools, built once and handed out round-robin whether or not an effect has finished.
#include "engine/gfx/particle_effect.hpp"
#include "game/game_manager.hpp"
#include "platform/services.hpp"
#include "player/bone_segment_controller.hpp"

// Turns game events into sounds, haptic pulses and short visual effects. A GameSound value indexes
// two parallel tables, one giving its name and one giving the member that holds its source, and
// PlaySound goes through the second. The Init methods fill the pools and must run before the
// matching Get or Enable methods, which otherwise find an empty pool and do nothing. Each pool
// keeps its own index in the manager, and that index moves on with every request.
const char* GameManager::GameSoundName(GameSound sound) {
    static const char* const names[] = {"UITap",
                                        "UIOpen",
                                        "UIClose",
                                        "UITick",
                                        "UIActionCompletePositive",
                                        "GemHit",
                                        "MultiplierHit",
                                        "MultiplierGrowUp",
                                        "MultiplierGrowOut",
                                        "MultiplierShrinkDown",
                                        "MultiplierShrinkIn",
                                        "PickupHitPositive",
                                        "PickupHitNegative",
                                        "Bomb",
                                        "BarrierHitRoad",
                                        "BarrierHitBar",
                                        "BarrierHitCut",
                                        "EnterWater",
                                        "ExitWater",
                                        "BotActivate",
                                        "BotHit",
                                        "JumpPadStart",
                                        "JumpPadEnd",
                                        "BossTrampolineJump",
                                        "BossHitWindUp",
                                        "BossHit",
                                        "DiedNoWidth",
                                        "DiedFall",
                                        "ConfettiShot",
                                        "Celebrate",
                                        "BonusAward",
                                        "TeamMemberCollected",
                                        "RandomPunch",
                                        "MiniGameDing",
                                        "GemPurchase",
                                        "Fizzle",
                                        "BrickHit",
                                        "TargetHitDing"};
    int i = static_cast<int>(sound);
    // The table has 38 entries, so values 0 to 37 give a name and a cast value of 38 or -1 gives
    // an empty string.
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "";
}

GameManager::Source* GameManager::SourceFor(GameSound sound) {
    // The order must match the enum and the name table. An entry missing in the middle would shift
    // every later sound to the wrong source, so RandomPunch keeps its place with a null.
    static Source GameManager::*const sources[] = {
        &GameManager::asUITap,
        &GameManager::asUIOpen,
        &GameManager::asUIClose,
        &GameManager::asUITick,
        &GameManager::asUIActionCompletePositive,
        &GameManager::asGemHit,
        &GameManager::asMultiplierHit,
        &GameManager::asMultiplierGrowUp,
        &GameManager::asMultiplierGrowOut,
        &GameManager::asMultiplierShrinkDown,
        &GameManager::asMultiplierShrinkIn,
        &GameManager::asPickupHitPositive,
        &GameManager::asPickupHitNegative,
        &GameManager::asBomb,
        &GameManager::asBarrierHitRoad,
        &GameManager::asBarrierHitBar,
        &GameManager::asBarrierHitCut,
        &GameManager::asEnterWater,
        &GameManager::asExitWater,
        &GameManager::asBotActivate,
        &GameManager::asBotHit,
        &GameManager::asJumpPadStart,
        &GameManager::asJumpPadEnd,
        &GameManager::asBossTrampolineJump,
        &GameManager::asBossHitWindUp,
        &GameManager::asBossHit,
        &GameManager::asDiedNoWidth,
        &GameManager::asDiedFall,
        &GameManager::asConfettiShot,
        &GameManager::asCelebrate,
        &GameManager::asBonusAward,
        &GameManager::asTeamMemberCollected,
        nullptr,  // RandomPunch picks from punches
        &GameManager::asMiniGameDing,
        &GameManager::asGemPurchase,
        &GameManager::asFizzle,
        &GameManager::asBrickHit,
        &GameManager::asTargetHitDing,
    };
    int i = static_cast<int>(sound);
    if (i < 0 || i >= static_cast<int>(std::size(sources)) || !sources[i]) return nullptr;
    // The static table holds pointers to members, not to objects, and is bound to this manager
    // only here.
    return &(this->*sources[i]);
}

void GameManager::PlaySound(GameSound sound) {
    if (!enableSound) return;
    float now = sceneClock();
    if (sound == GameSound::BonusAward) {
        // The limit ends exactly at the stored time. With a gap of 0.5, a sound at 10.0 blocks one
        // at 10.4 and lets one at 10.5 play.
        if (nextBonusAwardSoundTime > now) return;
        nextBonusAwardSoundTime = now + minTimeBetweenBonusAwardSounds;
    }
    if (sound == GameSound::RandomPunch) {
        if (now < nextBotHitSoundTime) return;
        // The window is taken before the list is checked, so a request that finds no punches still
        // uses it up.
        nextBotHitSoundTime = now + minTimeBetweenBotHitSounds;
        if (punches.empty()) return;
        // The pick relies on the integer range leaving out its upper bound, since size() itself is
        // not a valid index.
        eng::Random& random = world().random();
        eng::SoundSource* punch =
            punches[static_cast<size_t>(random.range(0, static_cast<int>(punches.size())))].get();
        float volume = random.range(0.75f, 1.0f);
        if (punch) punch->playOneShot(punch->clip, volume);
        return;
    }
    Source* source = SourceFor(sound);
    // A sound without a table entry and an entry whose source is not set both end here in silence.
    if (eng::SoundSource* s = source ? source->get() : nullptr) s->playOneShot(s->clip);
}

void GameManager::PlaySoundGlassHitBasedOnScale(float scale) {
    if (!enableSound) return;
    // The scale selects a size record, and the record names the glass sound. No record, or an
    // index outside the list, plays nothing.
    const PinataScaleProperties* size = GetPinataPropertiesFromScale(scale);
    if (!size || size->glassHitSoundIndex < 0 ||
        size->glassHitSoundIndex >= static_cast<int>(glassHits.size()))
        return;
    // The volume scale is the source's own volume, so it plays at volume squared.
    if (eng::SoundSource* s = glassHits[static_cast<size_t>(size->glassHitSoundIndex)].get())
        s->playOneShot(s->clip, s->volume);
}

void GameManager::PlaySoundGlassHitRandom() {
    if (!enableSound || glassHits.empty()) return;
    int i = world().random().range(0, static_cast<int>(glassHits.size()));
    // The source's volume counts twice here as well: a source set to 0.5 is heard at 0.25.
    if (eng::SoundSource* s = glassHits[static_cast<size_t>(i)].get())
        s->playOneShot(s->clip, s->volume);
}

void GameManager::StartSoundZipLine() {
    if (eng::SoundSource* s = asZipLine.get()) {
        // Looping keeps the sound going until StopSoundZipLine is called, so each start needs its
        // stop.
        s->loop = true;
        s->play();
    }
}

void GameManager::StopSoundZipLine() {
    if (eng::SoundSource* s = asZipLine.get()) s->stop();
}

// A forced pulse neither waits for the window nor moves it, so it does not delay the next ordinary
// one. The player's setting silences both kinds.
void GameManager::DoHaptic(platform::HapticType type, bool force) {
    if (!enableHaptics) return;
    if (!force) {
        float now = sceneClock();
        if (!(now > timeToAllowNextHaptic)) return;
        // The value is a gap in time, not a rate. With 0.1, a pulse at 2.0 lets the next one
        // through only after 2.1, and one at exactly 2.1 is dropped.
        timeToAllowNextHaptic = now + minHapticFrequency;
    }
    services().haptics().play(type);
}

namespace {

// `size` hidden copies of the template, in order.
void buildPool(eng::World& world, const eng::Ref<eng::Node>& prefab, int size,
               std::vector<eng::Ref<eng::Node>>& pool, int& index) {
    pool.clear();
    index = 0;
    eng::Node* tpl = prefab.get();
    // Without a template the pool stays empty, which next() answers with null.
    if (!tpl) return;
    for (int i = 0; i < size; ++i) {
        eng::Node& n = world.instantiate(*tpl);
        n.setActive(false);
        pool.push_back(eng::Ref<eng::Node>(n));
    }
}

// The next entry, advancing the index round the pool.
eng::Node* next(std::vector<eng::Ref<eng::Node>>& pool, int& index) {
    // Also keeps the modulo below from dividing by zero.
    if (pool.empty()) return nullptr;
    // The index lives outside the pool and may not fit its present size, so a stray value starts
    // again at the front.
    if (index < 0 || index >= static_cast<int>(pool.size())) index = 0;
    eng::Node* n = pool[static_cast<size_t>(index)].get();
    // With three entries the index runs 0, 1, 2, 0. It advances even when the entry is null, so a
    // lost node costs one request and does not block the pool.
    index = (index + 1) % static_cast<int>(pool.size());
    return n;
}

// Hiding and showing again restarts the effect's particles from the beginning.
void replayAt(eng::Node& n, const eng::Vec3& position) {
    n.setActive(false);
    // Moved while hidden, so the effect does not restart at its old place.
    n.setPosition(position);
    n.setActive(true);
}

}  // namespace

// Does not use buildPool because this pool holds controllers rather than nodes, and each body is
// set up before its node is hidden.
void GameManager::InitBoneSegmentPool() {
    boneSegmentPool.clear();
    currentBoneSegmentIndex = 0;
    eng::Node* tpl = boneSegmentPrefab.get();
    if (!tpl) return;
    for (int i = 0; i < boneSegmentPoolSize; ++i) {
        eng::Node& n = world().instantiate(*tpl);
        BoneSegmentController* segment = n.get<BoneSegmentController>();
        if (segment) segment->SetUpRigidbody();
        n.setActive(false);
        // A copy without the controller still takes a slot, as an empty reference.
        boneSegmentPool.push_back(eng::Ref<BoneSegmentController>(segment));
    }
}

// Callers must handle null, which comes from an empty pool or an empty slot. Once all segments are
// out, the one handed out longest ago is given again, even if still in use.
BoneSegmentController* GameManager::GetNextBoneSegmentFromPool() {
    if (boneSegmentPool.empty()) return nullptr;
    if (currentBoneSegmentIndex < 0 ||
        currentBoneSegmentIndex >= static_cast<int>(boneSegmentPool.size()))
        currentBoneSegmentIndex = 0;
    BoneSegmentController* segment =
        boneSegmentPool[static_cast<size_t>(currentBoneSegmentIndex)].get();
    currentBoneSegmentIndex =
        (currentBoneSegmentIndex + 1) % static_cast<int>(boneSegmentPool.size());
    // Only shows the node. Position and other state remain from the last use, so the caller has to
    // set them.
    if (segment) segment->node().setActive(true);
    return segment;
}

void GameManager::InitGemParticlePool() {
    buildPool(world(), gemParticlesPrefab, gemParticlePoolSize, gemParticlePool,
              currentGemParticlePoolIndex);
}

// The copies are not hidden here as in the other pools. InitParticles prepares each one, and the
// controller takes over showing it later.
void GameManager::InitPowerUpParticlePool() {
    powerupParticlePool.clear();
    currentPowerupParticlePoolIndex = 0;
    eng::Node* tpl = powerupParticlesPrefab.get();
    if (!tpl) return;
    for (int i = 0; i < powerupParticlePoolSize; ++i) {
        eng::Node& n = world().instantiate(*tpl);
        auto* particles = n.get<PowerUpParticlesController>();
        if (particles) particles->InitParticles();
        powerupParticlePool.push_back(eng::Ref<PowerUpParticlesController>(particles));
    }
}

void GameManager::InitDeadHeadParticlePool() {
    buildPool(world(), deadHeadParticlesPrefab, deadHeadParticlePoolSize, deadHeadParticlePool,
              currentDeadHeadParticlePoolIndex);
}

void GameManager::InitCollectEffectPool() {
    buildPool(world(), collectEffectPrefab, collectEffectPoolSize, collectEffectPool,
              currentCollectEffectIndex);
}

void GameManager::EnableGemParticlesAtPosition(const eng::Vec3& position) {
    if (eng::Node* n = next(gemParticlePool, currentGemParticlePoolIndex)) replayAt(*n, position);
}

void GameManager::EnablePowerupParticlesAtPosition(const eng::Vec3& position,
                                                   PowerUpController::PowerUpType type) {
    if (powerupParticlePool.empty()) return;
    // A reference, so the steps below move the manager's own index. They repeat what next() does,
    // which accepts only pools of nodes.
    int& index = currentPowerupParticlePoolIndex;
    if (index < 0 || index >= static_cast<int>(powerupParticlePool.size())) index = 0;
    PowerUpParticlesController* burst = powerupParticlePool[static_cast<size_t>(index)].get();
    index = (index + 1) % static_cast<int>(powerupParticlePool.size());
    // The controller handles both the placing and the look for the given type, so replayAt is not
    // involved.
    if (burst) burst->ActivateParticlesAtPosition(position, type);
}

void GameManager::EnableDeadHeadParticlesAtPosition(const eng::Vec3& position,
                                                    std::shared_ptr<eng::Material> material) {
    eng::Node* n = next(deadHeadParticlePool, currentDeadHeadParticlePoolIndex);
    if (!n) return;
    // The steps of replayAt are written out so that the material can be changed between hiding and
    // showing, before the particles restart.
    n->setActive(false);
    n->setPosition(position);
    // Entries are reused, so a call with a null material shows the effect in whatever material its
    // last use left.
    if (auto* effect = n->get<eng::ParticleEffect>(); effect && material)
        effect->material = std::move(material);
    n->setActive(true);
}

// When requests come faster than effects end, the oldest one is cut short and restarts at the new
// position. A larger collectEffectPoolSize makes that rarer.
void GameManager::EnableCollectEffectAtPosition(const eng::Vec3& position) {
    if (eng::Node* n = next(collectEffectPool, currentCollectEffectIndex)) replayAt(*n, position);
}
