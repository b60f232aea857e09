#pragma once
// A small enemy figure that can be knocked away: it stands frozen in its pose until hit,
// then tumbles off in one of the manager's throw directions and is gone 3 s later.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class LevelController;
namespace eng {
class MeshRenderer;
class RigPlayer;
class RigidBody;
}  // namespace eng

class EnemyController final : public eng::ComponentBase<EnemyController> {
  public:
    enum class Mode { Popup = 0, EndSequence = 1 };
    static constexpr int kHitMode = 3;

    Mode mode = Mode::EndSequence;
    eng::Ref<eng::RigPlayer> anim;
    std::vector<eng::Ref<eng::MeshRenderer>> meshes;
    float minThrowVelocity = 5;
    float maxThrowVelocity = 10;
    eng::Ref<LevelController> level;
    eng::Ref<eng::RigidBody> rb;

    void InitEnemy(LevelController* owner, Mode newMode, const eng::Vec3& position,
                   const eng::Quat& rotation, eng::Color color);
    void OnHit();
};
