#pragma once
// Colour and alpha tweens of materials and 3D sprites and labels, through the tween
// library's getter/setter form. Each tween targets the object it paints, so killTarget
// on it stops them, and it is dropped once that object is gone. To flash one renderer
// only, tween its own copy: colorTween(tweens, *renderer.material(), ...).
#include <string_view>

#include "engine/gfx/material.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/tween/tweens.hpp"

namespace eng {

TweenBuilder colorTween(Tweens& tweens, Material& material, std::string_view property,
                        const Color& to, float seconds);
TweenBuilder alphaTween(Tweens& tweens, Material& material, std::string_view property, float to,
                        float seconds);
// What colorTween(tweens, material, property, to, ...) would run, for a caller that drives
// many colours from one tween of its own (begin it when that tween starts). Only touch it
// while `material` is alive.
tweening::ColorTrack colorTrack(Material& material, std::string_view property, const Color& to);
TweenBuilder colorTween(Tweens& tweens, SpriteRenderer& sprite, const Color& to, float seconds);
TweenBuilder colorTween(Tweens& tweens, TextLabel& label, const Color& to, float seconds);
TweenBuilder alphaTween(Tweens& tweens, TextLabel& label, float to, float seconds);

}  // namespace eng
