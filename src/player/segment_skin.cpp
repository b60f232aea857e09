#include "player/segment_skin.hpp"

#include "engine/gfx/mesh_renderer.hpp"
#include "engine/tween/tweens.hpp"

namespace {

bool shaderFits(const eng::Material& material, ShaderColorConfig config) {
    const eng::ShaderKind wanted =
        config == ShaderColorConfig::Matcap ? eng::ShaderKind::Matcap : eng::ShaderKind::Toon;
    return material.shader() == wanted;
}

}  // namespace

void setSkinColors(eng::Material& material, ShaderColorConfig config, eng::Color base,
                   eng::Color shadow) {
    if (config == ShaderColorConfig::Toony) {
        material.setColor(eng::prop::kBaseColor, base);
        material.setColor(eng::prop::kShadowColor, shadow);
    } else {
        material.setColor(eng::prop::kColor, base);
    }
}

void dressMesh(eng::MeshRenderer& mesh, const SegmentSkin& skin,
               const std::shared_ptr<eng::Material>& ownMaterial, int renderQueue,
               eng::Tweens* tweens) {
    // A flash still fading on the old look would paint over the new one.
    if (tweens)
        if (const auto& current = mesh.sharedMaterial()) tweens->killTarget(*current);
    if (skin.usesMaterial && skin.material) {
        mesh.setMaterial(skin.material);
        if (eng::Material* material = mesh.material()) material->setRenderQueue(renderQueue);
    }
    if (!skin.usesMaterialColor) return;
    // Colours alone on a metal skin worn before would tint the metal: the mesh gets its
    // own look back first.
    const auto& current = mesh.sharedMaterial();
    if (!skin.usesMaterial && current && !shaderFits(*current, skin.shaderColorConfig) &&
        ownMaterial && shaderFits(*ownMaterial, skin.shaderColorConfig))
        mesh.setMaterial(ownMaterial);
    if (eng::Material* material = mesh.material()) {
        setSkinColors(*material, skin.shaderColorConfig, skin.materialColor,
                      skin.materialShadowColor);
        material->setRenderQueue(renderQueue);
    }
}
