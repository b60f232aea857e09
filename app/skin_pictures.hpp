#pragma once
// The shop's pictures as the skin table says the skins look: a body skin in the colours
// its figure wears, a head skin with the hat its template is named after.
#include <vector>

#include "render/skin_picture.hpp"
#include "shop/skin.hpp"

namespace app {

std::vector<render::SkinPicture> skinPictures(const std::vector<ShopSkin>& skins);

}  // namespace app
