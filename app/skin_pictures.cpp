#include "skin_pictures.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "game/game_manager.hpp"
#include "render/draw_state.hpp"
#include "render/sprite_atlas.hpp"
#include "shop/shop_controller.hpp"

namespace app {

namespace {

// The colours the figure shows in a body skin, read as the scene would draw them.
void paintBody(const ShopSkin& skin, render::SkinPicture& out) {
    const eng::Material* material = skin.usesMaterial ? skin.material.get() : nullptr;
    render::MaterialLook look = render::resolveMaterial(material);
    out.metallic = material && look.look == render::Look::Matcap;
    out.base = look.lit;
    out.shadow = look.shade;
    if (skin.usesMaterialColor) {
        out.base = skin.materialColor;
        out.shadow = skin.materialShadowColor;
    }
}

// The hat's colours as its template wears them: its first part's, then the first other.
void readHatColors(const eng::Node& hat, render::SkinPicture& out) {
    std::vector<eng::MeshRenderer*> parts;
    hat.getAllInChildren(parts, true);
    for (const eng::MeshRenderer* part : parts) {
        const eng::Material* material = part->sharedMaterial().get();
        if (!material) continue;
        eng::Color color = render::resolveMaterial(material).lit;
        if (!out.hatColor) {
            out.hatColor = color;
        } else if (color != *out.hatColor) {
            out.hatAccent = color;
            return;
        }
    }
}

// Whether one of the pictures already has that sprite name.
template <class Picture>
bool named(const std::vector<Picture>& pictures, const std::string& name) {
    return std::any_of(pictures.begin(), pictures.end(),
                       [&](const Picture& p) { return p.name == name; });
}

// What an environment is known by, from the name of its scenery template.
render::EnvironmentPicture::Motif motifOf(const std::string& scenery) {
    using Motif = render::EnvironmentPicture::Motif;
    const struct {
        const char* part;
        Motif motif;
    } motifs[] = {{"City", Motif::City},     {"Mesas", Motif::Mesas},  {"Planets", Motif::Planets},
                  {"Nebula", Motif::Nebula}, {"Ocean", Motif::Ocean},  {"Lagoon", Motif::Lagoon},
                  {"Forest", Motif::Forest}, {"Clouds", Motif::Clouds}};
    for (const auto& m : motifs)
        if (scenery.find(m.part) != std::string::npos) return m.motif;
    return Motif::Clouds;
}

}  // namespace

std::vector<render::EnvironmentPicture> environmentPictures(
    const std::vector<GameplayConfig::EnvironmentProperties>& environments) {
    std::vector<render::EnvironmentPicture> pictures;
    for (const GameplayConfig::EnvironmentProperties& e : environments) {
        // Environments may share an icon: the first paints it.
        if (e.icon.empty() || named(pictures, e.icon)) continue;
        render::EnvironmentPicture picture;
        picture.name = e.icon;
        if (const eng::Material* sky = e.skybox.get()) {
            picture.top = sky->color(eng::prop::kSkyTopColor, picture.top);
            picture.bottom = sky->color(eng::prop::kSkyBottomColor, picture.bottom);
        }
        if (const eng::Node* scenery = e.meshPrefab.get()) picture.motif = motifOf(scenery->name());
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

std::vector<render::SpriteShape> GamePictures::shapes() const {
    std::vector<render::SpriteShape> all = render::skinPictureShapes(skins);
    for (render::SpriteShape& shape : render::environmentPictureShapes(environments))
        all.push_back(std::move(shape));
    return all;
}

GamePictures gamePictures(const GameManager& manager) {
    const ShopController* shop = manager.ui.shop.get();
    return {skinPictures(shop ? shop->skins : std::vector<ShopSkin>{}),
            environmentPictures(manager.config.environments)};
}

std::vector<render::SkinPicture> skinPictures(const std::vector<ShopSkin>& skins) {
    std::vector<render::SkinPicture> pictures;
    pictures.reserve(skins.size());
    for (const ShopSkin& skin : skins) {
        // A skin without a picture name shows the plain sprite; a name twice, the first.
        if (skin.shopImage.empty() || named(pictures, skin.shopImage)) continue;
        render::SkinPicture picture;
        picture.name = skin.shopImage;
        if (skin.skinType == ShopSkin::SkinType::Head) {
            picture.kind = render::SkinPicture::Kind::Head;
            // The hat is whatever template the skin names, flag or no flag.
            if (const eng::Node* hat = skin.headPrefab.get()) {
                picture.hat = hat->name();
                readHatColors(*hat, picture);
            }
        } else {
            paintBody(skin, picture);
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

}  // namespace app
