#pragma once
// A UI image: a sprite from the atlas tinted by the colour, optionally showing only a
// fraction of itself.
#include <string>

#include "engine/ui/graphic.hpp"

namespace eng {

// How a fill amount below 1 cuts the image.
enum class ImageFill { Whole, LeftToRight, BottomToTop, Radial };

class Image final : public ComponentBase<Image, UiGraphic> {
  public:
    Image() = default;
    explicit Image(std::string sprite, Color tint = {}) : sprite(std::move(sprite)) {
        color = tint;
    }

    std::string sprite;  // empty: a plain rectangle of the colour
    ImageFill fill = ImageFill::Whole;

    // The visible fraction, 0..1 (values outside are clamped; NaN reads as 0).
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

  private:
    float fillAmount_ = 1;
};

}  // namespace eng
