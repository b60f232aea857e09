#pragma once
// A glass globe hanging over the pinata staircase. Its size decides its colour and its gem
// reward; the runner smashes it by running into it, which pays the reward at once and bursts
// the globe into shards. A runner that passes under it without smashing it meets its missed
// volume, which ends the run early.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/tween/ease.hpp"

class EndSequenceController;
class PlayerController;
namespace eng {
class RigidBody;
class TextLabel;
}  // namespace eng

class PinataController final : public eng::ComponentBase<PinataController> {
  public:
    std::vector<eng::Ref<eng::RigidBody>> shards;
    eng::Ref<eng::Node> centerPoint;
    eng::Ref<eng::Node> bottomPoint;  // nothing reads it
    eng::Ref<eng::Node> scaler;
    eng::Ref<eng::Node> cable;  // nothing reads it
    eng::Ref<eng::Node> util;
    eng::Ref<eng::Node> missedPinataTrigger;
    eng::Ref<eng::TextLabel> rewardText;
    float rewardTextRiseAmount = 10;
    eng::Ease rewardTextRiseEase = eng::Ease::OutQuad;
    float rewardTextRiseDuration = 1;
    float breakForce = 5;
    float shardLifetime = 5;  // 0 or less keeps the shards
    eng::Ref<EndSequenceController> endSequence;
    float globeScale = 1;
    int rewardCount = 0;
    bool isHit = false;

    void InitPinata(EndSequenceController& owner, float scale, int index);
    // Smashes the globe once; later hits do nothing.
    void OnHit(PlayerController& hitter);
};

// On the pinata's contact volume: a touch smashes the parent pinata.
class PinataTriggerController final : public eng::ComponentBase<PinataTriggerController> {
  public:
    eng::Ref<PinataController> parentPinata;
};
