/*
 * Turns a material's properties into the look, blending, buffer writes and two colours a draw call
 * needs. The shader kind picks between a toon look, whose lit and shaded colours are set apart,
 * and flat looks, which use one colour for both. Missing properties fall back step by step, so a
 * null material or skybox still gives a usable result.
 */
#include "render/draw_state.hpp"

namespace render {

using eng::Color;
using eng::Material;
using eng::ShaderKind;
namespace prop = eng::prop;

Color darkened(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

namespace {

// The colour a single-colour look shows: "_Color" first, then the toon base.
Color mainColor(const Material& m) {
    if (m.hasColor(prop::kColor)) return m.color(prop::kColor);
    return m.color(prop::kBaseColor, Color{});
}

void setToon(const Material& m, MaterialLook& out) {
    out.look = Look::Toon;
    out.lit = m.hasColor(prop::kBaseColor) ? m.color(prop::kBaseColor) : mainColor(m);
    // Without its own shadow colour, a lit channel of 0.5 shades to 0.5 * 0.6 = 0.3; alpha is
    // kept.
    out.shade = m.hasColor(prop::kShadowColor) ? m.color(prop::kShadowColor) : darkened(out.lit);
}

void setFlat(const Material& m, Look look, MaterialLook& out) {
    out.look = look;
    out.lit = mainColor(m);
    out.shade = out.lit;
}

}  // namespace

MaterialLook resolveMaterial(const Material* material) {
    MaterialLook out;
    if (!material) {
        out.lit = kDefaultSurface;
        out.shade = darkened(kDefaultSurface);
        return out;
    }
    const Material& m = *material;
    out.depthWrite = m.writesDepth();
    switch (m.shader()) {
        case ShaderKind::Toon:
            setToon(m, out);
            break;
        case ShaderKind::Matcap:
            setFlat(m, Look::Matcap, out);
            break;
        case ShaderKind::Transparent:
            // A see-through toon material fades its base colour; others are flat.
            if (m.hasColor(prop::kBaseColor))
                setToon(m, out);
            else
                setFlat(m, Look::Flat, out);
            out.blend = Blend::Alpha;
            break;
        case ShaderKind::Particle:
        case ShaderKind::Text:
            setFlat(m, Look::Flat, out);
            out.blend = Blend::Alpha;
            break;
        case ShaderKind::DepthMask:
            setFlat(m, Look::Flat, out);
            // The mask goes into the depth buffer alone. If its material also turns depth writing
            // off, drawsNothing() holds and the planner skips the item.
            out.colorWrite = false;
            break;
        case ShaderKind::Unlit:
        case ShaderKind::Sky:
            setFlat(m, Look::Flat, out);
            break;
    }
    return out;
}

SkyColors resolveSky(const Material* skybox) {
    SkyColors sky;
    if (!skybox) return sky;
    // A sky given as one colour is a flat sky.
    if (skybox->hasColor(prop::kColor)) sky.top = sky.bottom = skybox->color(prop::kColor);
    // The value set so far is the fallback, so a gradient colour overrides the single colour for
    // its own end only.
    sky.top = skybox->color(prop::kSkyTopColor, sky.top);
    sky.bottom = skybox->color(prop::kSkyBottomColor, sky.bottom);
    return sky;
}

}  // namespace render
