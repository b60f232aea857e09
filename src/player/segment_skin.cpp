#include "player/segment_skin.hpp"

#include <string>

#include "engine/gfx/mesh_renderer.hpp"
#include "engine/tween/tweens.hpp"

namespace {

bool shaderFits(const eng::Material& material, ShaderColorConfig config) {
    const eng::ShaderKind wanted =
        config == ShaderColorConfig::Matcap ? eng::ShaderKind::Matcap : eng::ShaderKind::Toon;
    return material.shader() == wanted;
}

// A mesh's own copy of a look keeps room for a longer name than its first, so that taking
// another look into it later (a team-mate's, once following) needs no more.
void keepRoomForLookNames(eng::Material& material) {
    constexpr size_t kLookNameRoom = 48;
    if (material.name().capacity() >= kLookNameRoom) return;
    std::string name;
    name.reserve(kLookNameRoom);
    name = material.name();
    material.setName(std::move(name));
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
        // A mesh already wearing a copy nobody else holds takes the skin's look into that
        // copy, so re-dressing a figure (a team-mate joining) makes no new material.
        const std::shared_ptr<eng::Material>& worn = mesh.sharedMaterial();
        if (mesh.ownsMaterial() && worn && worn.use_count() == 1 && worn != skin.material) {
            *worn = *skin.material;
        } else {
            mesh.setMaterial(skin.material);
            if (eng::Material* copy = mesh.material()) keepRoomForLookNames(*copy);
        }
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
