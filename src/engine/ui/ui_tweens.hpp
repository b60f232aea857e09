#pragma once
// Tweens of UI colours, alphas and fill amounts, through the tween library's
// getter/setter form. Each targets the component it changes (killTarget stops it) and is
// dropped once that component is gone.
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"

namespace eng {

TweenBuilder colorTween(Tweens& tweens, UiGraphic& element, const Color& to, float seconds);
// The colour's alpha only, keeping its colour (a panel background fading in).
TweenBuilder alphaTween(Tweens& tweens, UiGraphic& element, float to, float seconds);
TweenBuilder alphaTween(Tweens& tweens, CanvasGroup& group, float to, float seconds);
TweenBuilder fillTween(Tweens& tweens, Image& image, float to, float seconds);

}  // namespace eng
