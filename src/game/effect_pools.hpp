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

    // The pools as built, and where each hands out next.
    std::vector<eng::Ref<BoneSegmentController>> boneSegmentPool;
    int currentBoneSegmentIndex = 0;
    std::vector<eng::Ref<eng::Node>> gemParticlePool;
    int currentGemParticlePoolIndex = 0;
    std::vector<eng::Ref<eng::Node>> deadHeadParticlePool;
    int currentDeadHeadParticlePoolIndex = 0;
    std::vector<eng::Ref<PowerUpParticlesController>> powerupParticlePool;
    int currentPowerupParticlePoolIndex = 0;
    std::vector<eng::Ref<eng::Node>> collectEffectPool;
    int currentCollectEffectIndex = 0;

    // Each pool built again from its template: `size` hidden copies.
    void buildBoneSegmentPool(eng::World& world);
    void buildGemParticlePool(eng::World& world);
    void buildPowerUpParticlePool(eng::World& world);
    void buildDeadHeadParticlePool(eng::World& world);
    void buildCollectEffectPool(eng::World& world);
};
