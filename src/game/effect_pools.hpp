#pragma once
// The pooled effects and the pieces a death or a throw takes: bone segments, sparkles,
// bursts, debris and flashes are built once and handed out round-robin, whether or not an
// effect has finished; the dropped head and the launch directions are single scene pieces.
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "track_items/power_up_controller.hpp"

namespace eng {
class Component;
class Material;
class Node;
class World;
}  // namespace eng
class BoneSegmentController;
class DroppedHeadController;
class PowerUpParticlesController;

// Copies of one template and the one handed out next.
template <class T>
struct EffectPool {
    std::vector<eng::Ref<T>> entries;
    int next = 0;
};

class EffectPools {
  public:
    // The pools of the manager the component works for (its level's, else the one in the
    // scene); none without a manager.
    static EffectPools* of(const eng::Component& component);

    eng::Ref<eng::Node> boneSegmentPrefab;
    int boneSegmentPoolSize = 20;
    eng::Ref<eng::Node> gemParticlesPrefab;
    int gemParticlePoolSize = 20;
    eng::Ref<eng::Node> deadHeadParticlesPrefab;
    int deadHeadParticlePoolSize = 10;
    eng::Ref<eng::Node> powerupParticlesPrefab;
    int powerupParticlePoolSize = 10;
    eng::Ref<eng::Node> collectEffectPrefab;
    int collectEffectPoolSize = 10;

    eng::Ref<DroppedHeadController> droppedHead;
    // Which ways a dropped head may fly: their forward axes.
    std::vector<eng::Ref<eng::Node>> droppedHeadDirections;
    // Launch directions (their forward axes) of thrown opponents, enemies and end-sequence
    // barricades.
    std::vector<eng::Ref<eng::Node>> npcThrowDirections;

    // The next segment, shown; its user hides it again when done with it.
    BoneSegmentController* nextBoneSegment();
    void gemParticlesAt(const eng::Vec3& position);
    void powerupParticlesAt(const eng::Vec3& position, PowerUpController::PowerUpType type);
    // The debris takes the dead head's material when there is one.
    void deadHeadParticlesAt(const eng::Vec3& position, std::shared_ptr<eng::Material> material);
    void collectEffectAt(const eng::Vec3& position);

    // Each pool built again from its template: `size` hidden copies.
    void buildBoneSegmentPool(eng::World& world);
    void buildGemParticlePool(eng::World& world);
    void buildPowerUpParticlePool(eng::World& world);
    void buildDeadHeadParticlePool(eng::World& world);
    void buildCollectEffectPool(eng::World& world);

    // The pools as built; only their own calls change them.
    const EffectPool<BoneSegmentController>& boneSegmentPool() const { return boneSegments_; }
    const EffectPool<eng::Node>& gemParticlePool() const { return gemParticles_; }
    const EffectPool<eng::Node>& deadHeadParticlePool() const { return deadHeadParticles_; }
    const EffectPool<PowerUpParticlesController>& powerupParticlePool() const {
        return powerupParticles_;
    }
    const EffectPool<eng::Node>& collectEffectPool() const { return collectEffects_; }

  private:
    EffectPool<BoneSegmentController> boneSegments_;
    EffectPool<eng::Node> gemParticles_;
    EffectPool<eng::Node> deadHeadParticles_;
    EffectPool<PowerUpParticlesController> powerupParticles_;
    EffectPool<eng::Node> collectEffects_;
};
