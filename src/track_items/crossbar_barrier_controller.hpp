#pragma once
// Crossbars over the track. Only the bar heights are declared so far; the component's
// behaviour joins this class later. A layout's `Full` maps to `One`, the rest by name.

class CrossbarBarrierController {
  public:
    enum class BarrierVerticalSize { One = 0, ThreeQuarters = 1, Half = 2, OneQuarter = 3 };
};
