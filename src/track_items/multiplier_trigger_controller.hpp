#pragma once
// Math gates. Only the enumerations a layout names are declared so far; the component's
// behaviour joins this class later.

class MultiplierTriggerController {
  public:
    // Which size the gate changes.
    enum class MultiplierType { Width = 0, Height = 1 };
    enum class MathOperation { Add = 0, Subtract = 1, Multiply = 2, Divide = 3 };
};
