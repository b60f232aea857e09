#include "engine/core/clock.hpp"

#include <algorithm>

namespace eng {

void Clock::advance(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    // The real-time clock keeps true time (an app pause still counts), but no single
    // frame reports more than the cap as its frame time.
    realTime_ += realSeconds;
    unscaledDeltaTime_ = std::min(static_cast<float>(realSeconds), maxDeltaTime_);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    sceneTime_ += deltaTime_;
    ++frameCount_;
}

}  // namespace eng
