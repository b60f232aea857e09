#pragma once
// Power-ups that change the runner's size. Only the kinds are declared so far; the
// component's behaviour joins this class later.

class PowerUpController {
  public:
    enum class PowerUpType { Taller = 0, Shorter = 1, Wider = 2, Thinner = 3 };
};
