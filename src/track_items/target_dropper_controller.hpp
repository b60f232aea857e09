#pragma once
// Targets that drop the items assigned to them. Only the sides are declared so far; the
// component's behaviour joins this class later.

class TargetDropperController {
  public:
    // Center comes last: stored layouts depend on these numbers.
    enum class Side { Left = 0, Right = 1, Center = 2 };
};
