/*
 * Stores the fill fraction, testing for NaN first because comparisons cannot clamp it.
 */
#include "engine/ui/image.hpp"

#include <cmath>

namespace eng {

void Image::setFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : math::clamp01(amount);
}

}  // namespace eng
