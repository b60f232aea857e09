#include "engine/gfx/color_tweens.hpp"

#include <set>
#include <string>

namespace eng {

namespace {

// Property names kept for the life of the program, so that an accessor holds two pointers
// and fits in the function object itself: a colour flash over a whole figure allocates
// nothing once its names are known.
const std::string* internedName(std::string_view property) {
    static std::set<std::string, std::less<>> names;
    auto it = names.find(property);
    if (it == names.end()) it = names.emplace(property).first;
    return &*it;
}

// The tween runs only while `material` is alive, so the raw pointer is safe.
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
    return tweens.color(ObjectRef(material), get, set, to, seconds);
}

TweenBuilder alphaTween(Tweens& tweens, Material& material, std::string_view property, float to,
                        float seconds) {
    auto [get, set] = accessors(material, property);
    return tweens.alpha(ObjectRef(material), get, set, to, seconds);
}

TweenBuilder colorTween(Tweens& tweens, SpriteRenderer& sprite, const Color& to, float seconds) {
    SpriteRenderer* s = &sprite;
    return tweens.color(
        ObjectRef(sprite), [s] { return s->color; }, [s](const Color& c) { s->color = c; }, to,
        seconds);
}

TweenBuilder colorTween(Tweens& tweens, TextLabel& label, const Color& to, float seconds) {
    TextLabel* l = &label;
    return tweens.color(
        ObjectRef(label), [l] { return l->color; }, [l](const Color& c) { l->color = c; }, to,
        seconds);
}

TweenBuilder alphaTween(Tweens& tweens, TextLabel& label, float to, float seconds) {
    TextLabel* l = &label;
    return tweens.alpha(
        ObjectRef(label), [l] { return l->color; }, [l](const Color& c) { l->color = c; }, to,
        seconds);
}

}  // namespace eng
