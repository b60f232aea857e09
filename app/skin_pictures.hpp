#pragma once
// The shop's pictures as the skin table says the skins look: a body skin in the colours
// its figure wears, a head skin with the hat its template is named after.
#include <string>
#include <vector>

#include "render/skin_picture.hpp"
#include "shop/skin.hpp"

namespace app {

std::vector<render::SkinPicture> skinPictures(const std::vector<ShopSkin>& skins);

// Paints the game's sprites and these pictures as the atlas holds them and writes them to
// a PNG file, for a look at every picture. False, saying why in `error`, when it cannot.
bool writeSpriteSheet(const std::string& path, const std::vector<render::SkinPicture>& pictures,
                      std::string& error);

}  // namespace app
