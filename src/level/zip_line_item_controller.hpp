#pragma once
// Items hung along a zip line. Only the kinds are declared so far; the component's
// behaviour joins this class later.

class ZipLineItemController {
  public:
    enum class ItemType { Gem = 0, Taller = 1, Shorter = 2, Wider = 3, Thinner = 4, None = 5 };
};
