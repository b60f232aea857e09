// What a character wears: a body skin on every bone segment, a head skin on its head, and
// the looks of team-mates and opponents.
#include <algorithm>

#include "engine/core/log.hpp"
#include "game/game_manager.hpp"
#include "player/head_mounted_skin_controller.hpp"
#include "player/player_controller.hpp"

namespace {

// A body skin made on the spot from one of the manager's character materials, written
// over `skin` so that its name reuses the room of the one before: a team-mate joining
// mid-run allocates nothing for it.
void wearMaterialSkin(ShopSkin& skin, const std::shared_ptr<eng::Material>& material,
                      const CastAndCamera& cast) {
    std::string name = std::move(skin.name);
    // Room for the longest of the team-mate looks, taken when the first is put on (with
    // the level), so that changing to another later needs none.
    size_t longest = 0;
    for (const auto* look : {&cast.collectibleDefaultMaterial, &cast.collectibleFollowingMaterial,
                             &cast.collectibleMatchMaterial})
        if (*look) longest = std::max(longest, (*look)->name().size());
    name.reserve(longest);
    skin = ShopSkin{};
    if (material)
        name.assign(material->name());
    else
        name.clear();
    skin.name = std::move(name);
    skin.skinType = ShopSkin::SkinType::Body;
    skin.shaderColorConfig = ShopSkin::ShaderColorConfig::Toony;
    skin.usesMaterial = true;
    skin.usesMaterialColor = false;
    skin.material = material;
}

}  // namespace

void PlayerController::ApplySkin(const ShopSkin& skin) {
    if (skin.skinType == ShopSkin::SkinType::Body) {
        currentBodySkin = skin;
        if (SkeletonController* body = skeleton.get()) body->ApplySkin(skin.segmentSkin());
        // Every flash fades back to the skin's own colours.
        if (skin.usesMaterialColor) {
            defaultBaseColor = skin.materialColor;
            defaultShadowColor = skin.materialShadowColor;
        } else if (skin.usesMaterial && skin.material) {
            const eng::Material& m = *skin.material;
            if (skin.shaderColorConfig == ShaderColorConfig::Matcap) {
                defaultBaseColor = m.color(eng::prop::kColor, defaultBaseColor);
            } else {
                defaultBaseColor = m.color(eng::prop::kBaseColor, defaultBaseColor);
                defaultShadowColor = m.color(eng::prop::kShadowColor, defaultShadowColor);
            }
        }
        return;
    }

    currentWearableSkin = skin;
    if (HeadMountedSkinController* worn = currentHeadMountedSkin.get())
        world().destroy(worn->node());
    currentHeadMountedSkin = {};
    eng::Node* prefab = skin.headPrefab.get();
    eng::Node* head = headTransform.get();
    if (!prefab) return;  // a bare head
    if (!head) {
        eng::logError("PlayerController: " + node().name() + " has no head to wear " + skin.name);
        return;
    }
    if (!prefab->get<HeadMountedSkinController>()) {
        eng::logError("PlayerController: head skin " + skin.name + " (" + prefab->name() +
                      ") has no HeadMountedSkinController");
        return;
    }
    eng::Node& hat = world().instantiate(*prefab, head);
    hat.setLocalPosition(eng::Vec3(0));
    hat.setLocalRotation(eng::math::identity());
    hat.setLocalScale(eng::Vec3(headSkinScale));
    currentHeadMountedSkin = hat.get<HeadMountedSkinController>();
}

void PlayerController::ApplyCollectibleMaterial(CollectibleState state) {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    ShopSkin& skin = currentBodySkin ? *currentBodySkin : currentBodySkin.emplace();
    wearMaterialSkin(skin,
                     state == CollectibleState::Following ? gm->cast.collectibleFollowingMaterial
                                                          : gm->cast.collectibleDefaultMaterial,
                     gm->cast);
    ApplySkin(skin);
}

void PlayerController::ApplyCollectibleMatchMaterial() {
    if (GameManager* gm = gameManager.get()) {
        ShopSkin& skin = currentBodySkin ? *currentBodySkin : currentBodySkin.emplace();
        wearMaterialSkin(skin, gm->cast.collectibleMatchMaterial, gm->cast);
        ApplySkin(skin);
    }
}
