#pragma once
// A material: a shader kind plus named colour, float and integer properties, a texture
// or sprite name and a render queue. Materials are Objects, so tweens and handles can
// target them; renderers share them through std::shared_ptr.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {

enum class ShaderKind { Toon, Matcap, Unlit, Transparent, DepthMask, Particle, Sky, Text };

const char* shaderKindName(ShaderKind kind);

// Property names the content and the window agree on.
namespace prop {
inline constexpr std::string_view kBaseColor = "_BaseColor";   // toon base
inline constexpr std::string_view kShadowColor = "_SColor";    // toon shadow
inline constexpr std::string_view kColor = "_Color";           // matcap, unlit, ...
inline constexpr std::string_view kSkyTopColor = "_TopColor";  // sky gradient
inline constexpr std::string_view kSkyBottomColor = "_BottomColor";
inline constexpr std::string_view kZWrite = "_ZWrite";  // integer: depth writes on/off
}  // namespace prop

namespace queue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kTransparent = 3000;
// Queues above this are drawn back to front.
inline constexpr int kLastOpaque = 2500;
}  // namespace queue

// Orders property names by length first: the names a material holds mostly differ in
// length, so a look-up seldom compares any characters.
struct PropertyNameOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};

template <class V>
using PropertyMap = std::map<std::string, V, PropertyNameOrder>;

class Material : public Object {
  public:
    explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Unlit);
    // A copy has the same properties and a new identity. Assigning keeps the identity, and
    // the place of every colour both materials have (see colorSlot).
    Material(const Material& other) = default;
    Material& operator=(const Material& other);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    ShaderKind shader() const { return shader_; }
    void setShader(ShaderKind shader) { shader_ = shader; }

    // Reading a property the material does not have gives the fallback; writing one
    // adds it.
    bool hasColor(std::string_view name) const { return colors_.count(name) > 0; }
    Color color(std::string_view name, Color fallback = {}) const;
    void setColor(std::string_view name, Color value);
    // Where the colour `name` is kept, or null when the material does not have it. The
    // place holds for the material's life unless colorPlaces() changes: assigning another
    // look that lacks one of its colours moves them.
    Color* colorSlot(std::string_view name);
    const uint32_t& colorPlaces() const { return colorPlaces_; }

    bool hasFloat(std::string_view name) const { return floats_.count(name) > 0; }
    float floatValue(std::string_view name, float fallback = 0) const;
    void setFloat(std::string_view name, float value);

    bool hasInt(std::string_view name) const { return ints_.count(name) > 0; }
    int intValue(std::string_view name, int fallback = 0) const;
    void setInt(std::string_view name, int value);

    const PropertyMap<Color>& colors() const { return colors_; }
    const PropertyMap<float>& floats() const { return floats_; }
    const PropertyMap<int>& ints() const { return ints_; }

    const std::string& texture() const { return texture_; }
    void setTexture(std::string name) { texture_ = std::move(name); }

    int renderQueue() const { return renderQueue_; }
    void setRenderQueue(int queue) { renderQueue_ = queue; }

    // Whether drawing writes depth: the "_ZWrite" integer when set, otherwise the
    // shader's habit (opaque kinds and depth masks write, blended kinds do not).
    bool writesDepth() const;

  private:
    std::string name_;
    ShaderKind shader_;
    PropertyMap<Color> colors_;
    PropertyMap<float> floats_;
    PropertyMap<int> ints_;
    std::string texture_;
    int renderQueue_ = queue::kGeometry;
    uint32_t colorPlaces_ = 0;
};

// A sky material with a vertical gradient from `bottom` to `top`.
std::shared_ptr<Material> makeSkyMaterial(std::string name, Color top, Color bottom);
// A toon material of `base` whose shaded side is `base` darkened by `shadowShade`.
std::shared_ptr<Material> makeToonMaterial(std::string name, Color base, float shadowShade = 0.7f);

}  // namespace eng
