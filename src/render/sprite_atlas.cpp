#include "render/sprite_atlas.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.hpp"
#include "render/sprite_packer.hpp"
#include "render/sprite_shapes.hpp"

namespace render {

namespace {

constexpr int kSamples = 4;

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

void paintCell(SpriteSheet& sheet, const SpriteShape& shape, const PackedRect& cell) {
    const float size = static_cast<float>(shape.size);
    for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
            // Colour weighted by coverage, so edge pixels keep the colour of the shape.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    eng::Vec2 p{
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / size,
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                            size};
                    eng::Color c = shape.paint(p * 2.0f - 1.0f);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            uint8_t* out =
                &sheet.rgba[(static_cast<size_t>(cell.y + y) * sheet.width + cell.x + x) * 4];
            if (a > 0) {
                out[0] = toByte(r / a);
                out[1] = toByte(g / a);
                out[2] = toByte(b / a);
            } else {
                out[0] = out[1] = out[2] = 255;  // white under transparent edges: no dark fringes
            }
            out[3] = toByte(a / (kSamples * kSamples));
        }
    }
}

}  // namespace

eng::Color SpriteSheet::texel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

SpriteSheet paintSpriteSheet(int width, int height) {
    SpriteSheet sheet;
    sheet.width = width;
    sheet.height = height;
    // Transparent white, so filtering at cell edges blends towards no colour.
    sheet.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < sheet.rgba.size(); i += 4)
        sheet.rgba[i] = sheet.rgba[i + 1] = sheet.rgba[i + 2] = 255;
    ShelfPacker packer(width, height, 2);
    const eng::Vec2 texture{static_cast<float>(width), static_cast<float>(height)};
    for (const SpriteShape& shape : spriteShapes()) {
        std::optional<PackedRect> cell = packer.place(shape.size, shape.size);
        if (!cell) {
            eng::logError("sprite atlas: no room for \"" + shape.name + "\"");
            continue;
        }
        paintCell(sheet, shape, *cell);
        Sprite sprite;
        eng::Vec2 min{static_cast<float>(cell->x), static_cast<float>(cell->y)};
        eng::Vec2 max =
            min + eng::Vec2(static_cast<float>(cell->width), static_cast<float>(cell->height));
        if (shape.name.empty()) {
            // A plain colour: sample the middle only, clear of the transparent padding.
            min = max = (min + max) * 0.5f;
        } else {
            // Half a texel in, so linear filtering never reaches the neighbours.
            min += eng::Vec2(0.5f);
            max -= eng::Vec2(0.5f);
        }
        sprite.uvMin = min / texture;
        sprite.uvMax = max / texture;
        sprite.sizePx = shape.size;
        sprite.borderPx = shape.border;
        sprite.borderUv = eng::Vec2(static_cast<float>(shape.border)) / texture;
        sheet.sprites.emplace(shape.name, sprite);
    }
    return sheet;
}

SpriteAtlas::SpriteAtlas() : SpriteAtlas(paintSpriteSheet()) {}

SpriteAtlas::SpriteAtlas(const SpriteSheet& sheet) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sheet.width, sheet.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, sheet.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The pixels live on the GPU now; only the places are kept.
    table_ = SpriteTable(sheet.sprites);
}

SpriteAtlas::~SpriteAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

const Sprite& SpriteAtlas::find(std::string_view name) const {
    static const Sprite kNone{};
    const Sprite* sprite = table_.find(name);
    return sprite ? *sprite : kNone;
}

}  // namespace render
