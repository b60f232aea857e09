#pragma once
// The colours the game's screens share, so a button reads the same on every panel.
#include "engine/core/math.hpp"

namespace palette {

inline const eng::Color kWhite{1, 1, 1, 1};
inline const eng::Color kClear{1, 1, 1, 0};       // an invisible tap area
inline const eng::Color kClearBlack{0, 0, 0, 0};  // a panel background before its fade
inline const eng::Color kDim{0.05f, 0.06f, 0.1f, 0.85f};
inline const eng::Color kDark{0.05f, 0.06f, 0.1f, 0.6f};
inline const eng::Color kButton{0.1f, 0.12f, 0.2f, 0.55f};
inline const eng::Color kCard{0.13f, 0.16f, 0.25f, 1};
inline const eng::Color kSwitchOn{0.22f, 0.74f, 0.42f, 1};
inline const eng::Color kSwitchOff{0.42f, 0.45f, 0.52f, 1};
inline const eng::Color kAlert{0.92f, 0.2f, 0.22f, 1};
inline const eng::Color kClose{0.85f, 0.3f, 0.32f, 1};
inline const eng::Color kOffer{0.2f, 0.72f, 0.36f, 1};  // a video that pays
inline const eng::Color kSkip{0.22f, 0.5f, 0.92f, 1};
inline const eng::Color kGold{1.0f, 0.78f, 0.2f, 1};
inline const eng::Color kBossBonus{1.0f, 0.55f, 0.25f, 1};

}  // namespace palette
