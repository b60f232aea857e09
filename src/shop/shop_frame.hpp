#pragma once
// A shop control's frame: its outline, fill and shadow images painted in one state's
// colours (a missing image is left out).
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"

inline void paintFrame(const eng::Ref<eng::Image>& outline, const eng::Ref<eng::Image>& fill,
                       const eng::Ref<eng::Image>& shadow, const eng::Color& outlineColor,
                       const eng::Color& fillColor, const eng::Color& shadowColor) {
    if (eng::Image* i = outline.get()) i->color = outlineColor;
    if (eng::Image* i = fill.get()) i->color = fillColor;
    if (eng::Image* i = shadow.get()) i->color = shadowColor;
}
