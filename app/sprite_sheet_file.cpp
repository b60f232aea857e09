// The sprite sheet as a PNG file: a native tool only (the browser build has no zlib).
#include <algorithm>

#include "render/png_file.hpp"
#include "render/sprite_atlas.hpp"
#include "skin_pictures.hpp"

namespace app {

bool writeSpriteSheet(const std::string& path, const GamePictures& pictures, std::string& error) {
    render::SpriteSheet sheet = render::paintSpriteSheet();
    render::paintMoreSprites(sheet, pictures.shapes());
    // The sheet keeps GL's order, bottom row first; a PNG starts at the top.
    const size_t row = static_cast<size_t>(sheet.width) * 4;
    std::vector<uint8_t> rows(sheet.rgba.size());
    for (int y = 0; y < sheet.height; ++y)
        std::copy_n(&sheet.rgba[static_cast<size_t>(y) * row], row,
                    &rows[static_cast<size_t>(sheet.height - 1 - y) * row]);
    return render::writePng(path, sheet.width, sheet.height, rows, error);
}

}  // namespace app
