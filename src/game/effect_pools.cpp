// The effect pools, built once and handed out round-robin whether or not an effect has
// finished.
#include "game/effect_pools.hpp"

#include "engine/core/world.hpp"
#include "engine/gfx/particle_effect.hpp"
#include "player/bone_segment_controller.hpp"
#include "track_items/power_up_particles_controller.hpp"

namespace {

// `size` hidden copies of the template, in order.
void buildPool(eng::World& world, const eng::Ref<eng::Node>& prefab, int size,
               EffectPool<eng::Node>& pool) {
    // Clearing and rewinding come before the template check, so a rebuild without a template
    // leaves an empty pool, and next() then gives null instead of copies from the earlier build.
    pool.entries.clear();
    pool.next = 0;
    eng::Node* tpl = prefab.get();
    if (!tpl) return;
    for (int i = 0; i < size; ++i) {
        eng::Node& n = world.instantiate(*tpl);
        n.setActive(false);
        pool.entries.push_back(eng::Ref<eng::Node>(n));
    }
}

// The next entry, advancing round the pool.
template <class T>
T* next(EffectPool<T>& pool) {
    if (pool.entries.empty()) return nullptr;
    const int size = static_cast<int>(pool.entries.size());
    if (pool.next < 0 || pool.next >= size) pool.next = 0;
    T* entry = pool.entries[static_cast<size_t>(pool.next)].get();
    // With 20 entries, handing out index 19 moves on to (19 + 1) % 20 = 0, so the 21st request
    // gets the first entry again.
    pool.next = (pool.next + 1) % size;
    return entry;
}

// Hiding and showing again restarts the effect's particles from the beginning.
void replayAt(eng::Node& n, const eng::Vec3& position) {
    n.setActive(false);
    // The move happens while the node is inactive, so the effect starts at its new place and not
    // at the one it was last used in.
    n.setPosition(position);
    n.setActive(true);
}

}  // namespace

void EffectPools::buildBoneSegmentPool(eng::World& world) {
    boneSegments_ = {};
    eng::Node* tpl = boneSegmentPrefab.get();
    if (!tpl) return;
    for (int i = 0; i < boneSegmentPoolSize; ++i) {
        eng::Node& n = world.instantiate(*tpl);
        BoneSegmentController* segment = n.get<BoneSegmentController>();
        // Done once per copy at build time; handing a segment out later only activates its node.
        if (segment) segment->SetUpRigidbody();
        n.setActive(false);
        // A copy without the controller still takes a slot, as a null reference. Users of
        // nextBoneSegment() must therefore accept null for a single turn as well as for an empty
        // pool.
        boneSegments_.entries.push_back(eng::Ref<BoneSegmentController>(segment));
    }
}

void EffectPools::buildGemParticlePool(eng::World& world) {
    buildPool(world, gemParticlesPrefab, gemParticlePoolSize, gemParticles_);
}

void EffectPools::buildPowerUpParticlePool(eng::World& world) {
    // This pool holds controllers instead of nodes, so it cannot go through buildPool().
    // InitParticles() runs on each copy here, before powerupParticlesAt() can reach it.
    powerupParticles_ = {};
    eng::Node* tpl = powerupParticlesPrefab.get();
    if (!tpl) return;
    for (int i = 0; i < powerupParticlePoolSize; ++i) {
        eng::Node& n = world.instantiate(*tpl);
        auto* particles = n.get<PowerUpParticlesController>();
        if (particles) particles->InitParticles();
        powerupParticles_.entries.push_back(eng::Ref<PowerUpParticlesController>(particles));
    }
}

void EffectPools::buildDeadHeadParticlePool(eng::World& world) {
    buildPool(world, deadHeadParticlesPrefab, deadHeadParticlePoolSize, deadHeadParticles_);
}

void EffectPools::buildCollectEffectPool(eng::World& world) {
    buildPool(world, collectEffectPrefab, collectEffectPoolSize, collectEffects_);
}

// Unlike replayAt(), this does not hide the node first: a segment still in use when its turn comes
// round is handed out as it is, without a restart or a move.
BoneSegmentController* EffectPools::nextBoneSegment() {
    BoneSegmentController* segment = next(boneSegments_);
    if (segment) segment->node().setActive(true);
    return segment;
}

void EffectPools::gemParticlesAt(const eng::Vec3& position) {
    if (eng::Node* n = next(gemParticles_)) replayAt(*n, position);
}

void EffectPools::powerupParticlesAt(const eng::Vec3& position,
                                     PowerUpController::PowerUpType type) {
    if (PowerUpParticlesController* burst = next(powerupParticles_))
        burst->ActivateParticlesAtPosition(position, type);
}

void EffectPools::deadHeadParticlesAt(const eng::Vec3& position,
                                      std::shared_ptr<eng::Material> material) {
    eng::Node* n = next(deadHeadParticles_);
    if (!n) return;
    // The same steps as replayAt(), written out because the material has to change between hiding
    // and showing, before the debris restarts.
    n->setActive(false);
    n->setPosition(position);
    // A null material leaves the copy with the one it already carries, so callers may pass none.
    if (auto* effect = n->get<eng::ParticleEffect>(); effect && material)
        effect->material = std::move(material);
    n->setActive(true);
}

void EffectPools::collectEffectAt(const eng::Vec3& position) {
    if (eng::Node* n = next(collectEffects_)) replayAt(*n, position);
}
