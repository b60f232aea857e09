#pragma once
// The pictures the game's content asks for: the shop's skins as the skin table says they
// look (a body skin in the colours its figure wears, a head skin with the hat its template
// is named after) and the environments' icons.
#include <string>
#include <vector>

#include "game/gameplay_config.hpp"
#include "render/environment_picture.hpp"
#include "render/skin_picture.hpp"
#include "shop/skin.hpp"

class GameManager;

namespace app {

std::vector<render::SkinPicture> skinPictures(const std::vector<ShopSkin>& skins);
// The progress bar's environment icons, from each environment's sky and scenery.
std::vector<render::EnvironmentPicture> environmentPictures(
    const std::vector<GameplayConfig::EnvironmentProperties>& environments);

// Every picture painted from the game's content once it is up.
struct GamePictures {
    std::vector<render::SkinPicture> skins;
    std::vector<render::EnvironmentPicture> environments;
    std::vector<render::SpriteShape> shapes() const;
};
GamePictures gamePictures(const GameManager& manager);

// Paints the game's sprites and these pictures as the atlas holds them and writes them to
// a PNG file, for a look at every picture. False, saying why in `error`, when it cannot.
bool writeSpriteSheet(const std::string& path, const GamePictures& pictures, std::string& error);

}  // namespace app
