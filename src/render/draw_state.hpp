#pragma once
// How one material draws: which shading look, whether it blends, which buffers it
// writes, and the two colours the shaders take (lit and shaded). Resolved from the
// material's values every frame, so tweened colours show at once.
#include "engine/gfx/material.hpp"

namespace render {

// Sprite: the flat colour times the sprite atlas, for images in the scene.
enum class Look { Toon, Matcap, Flat, Sprite };
enum class Blend { Opaque, Alpha };

// The GL state of one instanced call. Colours are per instance, so items that differ
// only in colour share a call.
struct DrawState {
    Look look = Look::Toon;
    Blend blend = Blend::Opaque;
    bool depthWrite = true;
    bool colorWrite = true;
    bool cullBack = true;   // closed shapes; open ones are drawn from both sides
    bool mirrored = false;  // a model matrix with negative determinant flips the winding
    bool operator==(const DrawState&) const = default;
};

struct MaterialLook {
    Look look = Look::Toon;
    Blend blend = Blend::Opaque;
    bool depthWrite = true;
    bool colorWrite = true;
    eng::Color lit{};
    eng::Color shade{};
    // Writes neither colour nor depth: nothing to draw.
    bool drawsNothing() const { return !colorWrite && !depthWrite; }
};

// The look of a mesh without a material.
inline constexpr eng::Color kDefaultSurface{0.8f, 0.8f, 0.8f, 1};
// A toon material without "_SColor" shades in its base colour darkened by this much.
inline constexpr float kShadeFactor = 0.6f;

eng::Color darkened(eng::Color c, float factor = kShadeFactor);
MaterialLook resolveMaterial(const eng::Material* material);

// The sky gradient: from the skybox material's colours, or a clear day when none.
struct SkyColors {
    eng::Color top{0.42f, 0.68f, 0.95f, 1};
    eng::Color bottom{0.85f, 0.93f, 1.0f, 1};
};
SkyColors resolveSky(const eng::Material* skybox);

}  // namespace render
