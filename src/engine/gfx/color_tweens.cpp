#include "engine/gfx/color_tweens.hpp"

#include <set>
#include <string>
#include <utility>

namespace eng {

namespace {

// Property names kept for the life of the program, so that an accessor holds two pointers
// and fits in the function object itself: a colour flash over a whole figure allocates
// nothing once its names are known.
// The engine's own colour names are there from the program's start, so that even the
// first flash of a run allocates nothing.
std::set<std::string, PropertyNameOrder> names{
    std::string(prop::kBaseColor), std::string(prop::kShadowColor), std::string(prop::kColor),
    std::string(prop::kSkyTopColor), std::string(prop::kSkyBottomColor)};

const std::string* internedName(std::string_view property) {
    auto it = names.find(property);
    if (it == names.end()) it = names.emplace(property).first;
    return &*it;
}

// By name: for a colour the material does not have yet (the first update adds it) or
// one whose place has moved. The tween runs only while `material` is alive, so the raw
// pointer is safe.
std::pair<ColorGetter, ColorSetter> accessors(Material& material, std::string_view property) {
    Material* m = &material;
    const std::string* name = internedName(property);
    return {[m, name] { return m->color(*name); },
            [m, name](const Color& c) { m->setColor(*name, c); }};
}

}  // namespace

TweenBuilder colorTween(Tweens& tweens, Material& material, std::string_view property,
                        const Color& to, float seconds) {
    auto [get, set] = accessors(material, property);
    // A colour the material already has is painted in place until its colours move.
    if (Color* slot = material.colorSlot(property))
        return tweens.color(ObjectRef(material),
                            {slot, &material.colorPlaces(), std::move(get), std::move(set)}, to,
                            seconds);
    return tweens.color(ObjectRef(material), get, set, to, seconds);
}

tweening::ColorTrack colorTrack(Material& material, std::string_view property, const Color& to) {
    auto [get, set] = accessors(material, property);
    tweening::ColorTrack track{.to = to, .get = std::move(get), .set = std::move(set)};
    if (Color* slot = material.colorSlot(property)) {
        track.slot = slot;
        track.moved = &material.colorPlaces();
        track.movedAtStart = material.colorPlaces();
    }
    return track;
}

TweenBuilder alphaTween(Tweens& tweens, Material& material, std::string_view property, float to,
                        float seconds) {
    auto [get, set] = accessors(material, property);
    if (Color* slot = material.colorSlot(property))
        return tweens.alpha(ObjectRef(material),
                            {slot, &material.colorPlaces(), std::move(get), std::move(set)}, to,
                            seconds);
    return tweens.alpha(ObjectRef(material), get, set, to, seconds);
}

TweenBuilder colorTween(Tweens& tweens, SpriteRenderer& sprite, const Color& to, float seconds) {
    return tweens.color(ObjectRef(sprite), sprite.color, to, seconds);
}

TweenBuilder colorTween(Tweens& tweens, TextLabel& label, const Color& to, float seconds) {
    return tweens.color(ObjectRef(label), label.color, to, seconds);
}

TweenBuilder alphaTween(Tweens& tweens, TextLabel& label, float to, float seconds) {
    return tweens.alpha(ObjectRef(label), label.color, to, seconds);
}

}  // namespace eng
