#pragma once
// What a body skin tells a bone segment: an optional material and optional colours, and
// which colour properties its shader reads. The shop's skin record maps onto this.
#include <memory>

#include "engine/core/math.hpp"
#include "engine/gfx/material.hpp"

namespace eng {
class MeshRenderer;
class Tweens;
}  // namespace eng

enum class ShaderColorConfig { Toony = 0, Matcap = 1 };

struct SegmentSkin {
    bool usesMaterial = false;
    std::shared_ptr<eng::Material> material;
    bool usesMaterialColor = false;
    eng::Color materialColor{};
    eng::Color materialShadowColor{};
    ShaderColorConfig shaderColorConfig = ShaderColorConfig::Toony;
};

// Writes the colour properties the shader configuration reads: Toony a base and a shadow
// colour, Matcap its one colour.
void setSkinColors(eng::Material& material, ShaderColorConfig config, eng::Color base,
                   eng::Color shadow);

// Puts a body skin on one mesh: its material and then its colours, both drawn in
// `renderQueue`, on the mesh's own copy. Colours alone on a mesh still wearing a material
// of the other shader (a metal skin worn before) first give it `ownMaterial` back, its look
// before any skin. Colour tweens running on the old look are stopped.
void dressMesh(eng::MeshRenderer& mesh, const SegmentSkin& skin,
               const std::shared_ptr<eng::Material>& ownMaterial, int renderQueue,
               eng::Tweens* tweens);
