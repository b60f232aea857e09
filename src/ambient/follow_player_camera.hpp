#pragma once
// The showcase cameras: each trails a character at a fixed height and a fixed sideways
// offset without turning. The scenes know three of them by three names; they behave
// alike, so one implementation serves all three.
//
// Each frame the followed x is written to the engine log at debug level: the standard
// error sink drops debug lines and the number is only formatted when a sink listens,
// into a buffer on the stack, so a steady frame allocates nothing.
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class FollowPlayerCamera : public eng::Component {
  public:
    eng::Ref<eng::Node> Player;
    float cameraHeight = 10;
    float cameraDistance = 5;

    void onFrame() override;
};

class everyday_mocap_01_follow_player final
    : public eng::ComponentBase<everyday_mocap_01_follow_player, FollowPlayerCamera> {};
class everyday_mocap_02_follow_player final
    : public eng::ComponentBase<everyday_mocap_02_follow_player, FollowPlayerCamera> {};
class everyday_mocap_03_follow_player final
    : public eng::ComponentBase<everyday_mocap_03_follow_player, FollowPlayerCamera> {};
