#pragma once
// The volumes at either end of a pool: the runner sinks in at the first and climbs out at
// the second. Each acts once (the contact handler switches its box off).
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

class PoolController;

class PoolTriggerController final : public eng::ComponentBase<PoolTriggerController> {
  public:
    enum class PoolTriggerEvent { Enter = 0, Exit = 1 };

    eng::Ref<PoolController> pool;
    PoolTriggerEvent triggerEvent = PoolTriggerEvent::Enter;
};
