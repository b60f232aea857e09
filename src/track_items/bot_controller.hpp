#pragma once
// A boxy bot standing on the track. Its spawner wakes it; awake, it raises its arms and
// keeps turning to face the runner. A runner that runs into it takes a hit and knocks it
// flying; it is gone a few seconds later. Its stances are posed here from `mode`, as an
// animation controller's "mode" parameter would: 0 idle hover, 2 awake, 3 thrown.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class LevelController;
class PlayerController;
namespace eng {
class RigidBody;
class SphereCollider;
}  // namespace eng

class BotController final : public eng::ComponentBase<BotController> {
  public:
    static constexpr int kIdleMode = 0, kActiveMode = 2, kThrownMode = 3;
    // Real seconds a thrown bot flies before it is hidden.
    static constexpr float kThrownLifetime = 4;

    int mode = kIdleMode;
    eng::Ref<eng::Node> modelTopPosition;  // aimed at the player for the throw
    eng::Ref<eng::Node> model;
    eng::Ref<eng::Node> leftArm, rightArm;  // posed by `mode`
    eng::Ref<eng::SphereCollider> collider;
    float minThrowVelocity = 5;
    float maxThrowVelocity = 10;
    eng::Ref<eng::RigidBody> rb;  // switched on at the throw
    eng::Ref<LevelController> level;
    eng::Ref<eng::Node> playerTransform;
    bool hasBeenThrown = false;
    bool isActive = false;

    void InitBot(LevelController* level, const eng::Vec3& position);
    void ActivateBot();
    // Knocks the bot away from the player, once; later calls do nothing.
    void ThrowBot(PlayerController& player);

    // After the characters, so it faces where the runner is this frame.
    int frameOrder() const override { return 10; }
    void onFrame() override;

  private:
    void followLivePlayer();
    void pose();
    float clock_ = 0;
};
