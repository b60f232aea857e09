#pragma once
// The gem wallet as the game shows it: the count while playing (the store holds the
// committed one) and its widgets.
#include "engine/core/object.hpp"

namespace eng {
class Label;
class Node;
}  // namespace eng

struct Wallet {
    int currentGemCount = 0;
    int gemCountAtStartOfLevel = 0;
    // The count the end bonus counts up from.
    int preEndSequenceGemCount = 0;
    eng::Ref<eng::Label> gemText;
    eng::Ref<eng::Node> gemContainer;
};
