#include "engine/core/clock.hpp"

#include <algorithm>

namespace eng {

void Clock::advance(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    // The real-time clock keeps true time (an app pause still counts), but no single
    // frame reports more than the cap as its frame time.
    realTime_ += realSeconds;
    double unscaled = std::min(realSeconds, static_cast<double>(maxDeltaTime_));
    double scaled = unscaled * timeScale_;
    unscaledDeltaTime_ = static_cast<float>(unscaled);
    deltaTime_ = static_cast<float>(scaled);
    sceneTime_ += scaled;  // summed in double so long runs do not drift
    ++frameCount_;
}

}  // namespace eng
