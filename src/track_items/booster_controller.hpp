#pragma once
// Boosters picked up on the track. Only the kinds are declared so far; the component's
// behaviour joins this class later.

class BoosterController {
  public:
    enum class BoosterType { Shield = 0, Time = 1 };
};
