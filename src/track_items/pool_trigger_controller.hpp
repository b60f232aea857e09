#pragma once
// The volumes at either end of a pool. Only the events are declared so far; the
// component's behaviour joins this class later.

class PoolTriggerController {
  public:
    enum class PoolTriggerEvent { Enter = 0, Exit = 1 };
};
