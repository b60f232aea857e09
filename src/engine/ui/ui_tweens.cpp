#include "engine/ui/ui_tweens.hpp"

namespace eng {

// Every tween runs only while its target is alive, so the raw pointers are safe.

TweenBuilder colorTween(Tweens& tweens, UiGraphic& element, const Color& to, float seconds) {
    UiGraphic* g = &element;
    return tweens.color(
        ObjectRef(element), [g] { return g->color; }, [g](const Color& c) { g->color = c; }, to,
        seconds);
}

TweenBuilder alphaTween(Tweens& tweens, UiGraphic& element, float to, float seconds) {
    UiGraphic* g = &element;
    return tweens.alpha(
        ObjectRef(element), [g] { return g->color; }, [g](const Color& c) { g->color = c; }, to,
        seconds);
}

// Plain numbers ride in a colour's alpha so that the start is read when the tween starts.
TweenBuilder alphaTween(Tweens& tweens, CanvasGroup& group, float to, float seconds) {
    CanvasGroup* g = &group;
    return tweens.alpha(
        ObjectRef(group),
        [g] {
            return Color{1, 1, 1, g->alpha};
        },
        [g](const Color& c) { g->alpha = c.a; }, to, seconds);
}

TweenBuilder fillTween(Tweens& tweens, Image& image, float to, float seconds) {
    Image* i = &image;
    return tweens.alpha(
        ObjectRef(image),
        [i] {
            return Color{1, 1, 1, i->fillAmount()};
        },
        [i](const Color& c) { i->setFillAmount(c.a); }, to, seconds);
}

}  // namespace eng
