/*
 * Keeps a material's named colours, floats and integers in sorted maps behind one shared pair of
 * read and write helpers. Colours get extra care, because colorSlot hands out a pointer straight
 * into its map. Assignment therefore merges colours in place and bumps colorPlaces_ when one had
 * to go, so a holder of such a pointer can tell when to look it up again.
 */
#include "engine/gfx/material.hpp"

namespace eng {

const char* shaderKindName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Toon:
            return "Toon";
        case ShaderKind::Matcap:
            return "Matcap";
        case ShaderKind::Unlit:
            return "Unlit";
        case ShaderKind::Transparent:
            return "Transparent";
        case ShaderKind::DepthMask:
            return "DepthMask";
        case ShaderKind::Particle:
            return "Particle";
        case ShaderKind::Sky:
            return "Sky";
        case ShaderKind::Text:
            return "Text";
    }
    // Reached only by a value that matches no enumerator, such as a bad cast.
    return "Unknown";
}

Material::Material(std::string name, ShaderKind shader) : name_(std::move(name)), shader_(shader) {}

namespace {

template <class Map, class V>
V lookup(const Map& map, std::string_view name, V fallback) {
    // The map's transparent ordering lets find take the string_view as it is, so a read builds no
    // std::string.
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

template <class Map, class V>
void store(Map& map, std::string_view name, V value) {
    auto it = map.find(name);
    if (it == map.end())
        map.emplace(std::string(name), value);
    else
        it->second = value;
}

}  // namespace

Color Material::color(std::string_view name, Color fallback) const {
    return lookup(colors_, name, fallback);
}
void Material::setColor(std::string_view name, Color value) {
    store(colors_, name, value);
}
namespace {

// Makes `to` hold what `from` holds, writing over the entries both have in place; true
// when an entry of `to` was removed.
template <class Map>
bool assignKeepingPlaces(Map& to, const Map& from) {
    // Both maps share one order, so a single merge walk is enough. With `to` holding _A and _C and
    // `from` holding _B and _C, _A is erased, _B goes in before _C, and _C is overwritten where it
    // stands.
    bool removed = false;
    auto at = to.begin();
    for (const auto& [name, value] : from) {
        while (at != to.end() && to.key_comp()(at->first, name)) {
            at = to.erase(at);
            removed = true;
        }
        if (at != to.end() && at->first == name) {
            at->second = value;
            ++at;
        } else {
            // Inserting into a std::map leaves iterators valid, so `at` still names the next old
            // entry to compare.
            to.emplace_hint(at, name, value);
        }
    }
    // Whatever is left sorts after the last name in `from`. It must be noted before the erase,
    // which leaves nothing to test.
    removed = removed || at != to.end();
    to.erase(at, to.end());
    return removed;
}

}  // namespace

Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    Object::operator=(other);
    name_ = other.name_;
    shader_ = other.shader_;
    // The counter is not copied from `other`: it counts removals in this material's own map. Added
    // colours do not count, since they move no existing entry.
    if (assignKeepingPlaces(colors_, other.colors_)) ++colorPlaces_;
    floats_ = other.floats_;
    ints_ = other.ints_;
    texture_ = other.texture_;
    renderQueue_ = other.renderQueue_;
    return *this;
}

Color* Material::colorSlot(std::string_view name) {
    auto it = colors_.find(name);
    return it == colors_.end() ? nullptr : &it->second;
}
float Material::floatValue(std::string_view name, float fallback) const {
    return lookup(floats_, name, fallback);
}
void Material::setFloat(std::string_view name, float value) {
    store(floats_, name, value);
}
int Material::intValue(std::string_view name, int fallback) const {
    return lookup(ints_, name, fallback);
}
void Material::setInt(std::string_view name, int value) {
    store(ints_, name, value);
}

bool Material::writesDepth() const {
    // Asking hasInt first tells a stored 0 from a missing entry: a Toon material with 0 does not
    // write depth, a Particle one with 1 does.
    if (hasInt(prop::kZWrite)) return intValue(prop::kZWrite) != 0;
    switch (shader_) {
        case ShaderKind::Toon:
        case ShaderKind::Matcap:
        case ShaderKind::Unlit:
        case ShaderKind::DepthMask:
            return true;
        default:
            return false;
    }
}

std::shared_ptr<Material> makeSkyMaterial(std::string name, Color top, Color bottom) {
    auto sky = std::make_shared<Material>(std::move(name), ShaderKind::Sky);
    sky->setColor(prop::kSkyTopColor, top);
    sky->setColor(prop::kSkyBottomColor, bottom);
    sky->setRenderQueue(queue::kBackground);
    return sky;
}

std::shared_ptr<Material> makeToonMaterial(std::string name, Color base, float shadowShade) {
    auto toon = std::make_shared<Material>(std::move(name), ShaderKind::Toon);
    toon->setColor(prop::kBaseColor, base);
    // Alpha is left undarkened: a red of 0.5 at shade 0.7 becomes 0.35, with the same alpha.
    toon->setColor(prop::kShadowColor,
                   Color{base.r * shadowShade, base.g * shadowShade, base.b * shadowShade, base.a});
    return toon;
}

}  // namespace eng
