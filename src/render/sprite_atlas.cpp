#include "render/sprite_atlas.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/helper_threads.hpp"
#include "engine/core/log.hpp"
#include "render/picture_parts.hpp"
#include "render/sprite_packer.hpp"
#include "render/sprite_shapes.hpp"

namespace render {

namespace {

constexpr int kSamples = 4;
constexpr unsigned kPainters = 4;  // threads painting at start, the caller's among them

// Rounded half away from zero, as std::lround rounds, without the library call: painting
// at start rounds some four million channels. The fraction of a float is exact.
uint8_t toByte(float v) {
    const float x = std::clamp(v, 0.0f, 1.0f) * 255;
    if (!(x >= 0)) return 0;  // not a number
    const int whole = static_cast<int>(x);
    return static_cast<uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// Whether two colours differ by less than `tolerance` in every channel.
bool close(eng::Color a, eng::Color b, float tolerance) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance && std::abs(a.a - b.a) < tolerance;
}

void putPixel(uint8_t* out, float r, float g, float b, float a) {
    if (a > 0) {
        out[0] = toByte(r / a);
        out[1] = toByte(g / a);
        out[2] = toByte(b / a);
    } else {
        out[0] = out[1] = out[2] = 255;  // white under transparent edges: no dark fringes
    }
    out[3] = toByte(a);
}

// The shape's cell as RGBA rows, bottom row first. A pixel whose four corners show one
// colour, or shades of one covering it, takes their mean (the shapes have no features
// thinner than a pixel); the others are sampled 4x4, which keeps painting at start cheap.
std::vector<uint8_t> paintPixels(const SpriteShape& shape) {
    const int side = shape.size;
    const float size = static_cast<float>(side);
    auto at = [&](float x, float y) { return shape.paint(eng::Vec2(x, y) / size * 2.0f - 1.0f); };
    std::vector<eng::Color> corners(static_cast<size_t>(side + 1) * (side + 1));
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x)
            corners[static_cast<size_t>(y) * (side + 1) + x] =
                at(static_cast<float>(x), static_cast<float>(y));
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint8_t* out = &pixels[(static_cast<size_t>(y) * side + x) * 4];
            const eng::Color* below = &corners[static_cast<size_t>(y) * (side + 1) + x];
            const eng::Color* above = below + side + 1;
            eng::Color c = below[0];
            // Most pixels lie inside one flat part or in the clear: the corners' mean is
            // that colour itself.
            if (c == below[1] && c == above[0] && c == above[1]) {
                putPixel(out, c.r * c.a, c.g * c.a, c.b * c.a, c.a);
                continue;
            }
            // One colour (within a byte's rounding), or a gentle shading across a covered
            // pixel: the corners tell it all.
            constexpr float kSame = 1.0f / 512, kGentle = 10.0f / 255;
            float tolerance =
                c.a >= 1 && below[1].a >= 1 && above[0].a >= 1 && above[1].a >= 1 ? kGentle : kSame;
            if (close(c, below[1], tolerance) && close(c, above[0], tolerance) &&
                close(c, above[1], tolerance) && close(below[1], above[1], tolerance) &&
                close(above[0], above[1], tolerance) && close(below[1], above[0], tolerance)) {
                eng::Color mean = picture::mixed(picture::mixed(c, below[1], 0.5f),
                                                 picture::mixed(above[0], above[1], 0.5f), 0.5f);
                putPixel(out, mean.r * mean.a, mean.g * mean.a, mean.b * mean.a, mean.a);
                continue;
            }
            // Colour weighted by coverage, so edge pixels keep the colour of the shape.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    eng::Color s =
                        at(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                           static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples);
                    r += s.r * s.a;
                    g += s.g * s.a;
                    b += s.b * s.a;
                    a += s.a;
                }
            }
            constexpr float kCount = kSamples * kSamples;
            putPixel(out, r / kCount, g / kCount, b / kCount, a / kCount);
        }
    }
    return pixels;
}

// Lays a white border `radius` pixels wide under the painted pixels. How far each pixel
// lies from the shape comes from two chamfer sweeps (steps of 1 and the square root of
// 2), cheap enough at start; the border fades over its last pixel.
void addSticker(std::vector<uint8_t>& pixels, int side, int radius) {
    constexpr float kFar = 1e9f, kDiagonal = 1.41421356f;
    auto alphaAt = [&](int x, int y) {
        return pixels[(static_cast<size_t>(y) * side + x) * 4 + 3] / 255.0f;
    };
    std::vector<float> distance(static_cast<size_t>(side) * side);
    auto at = [&](int x, int y) -> float& { return distance[static_cast<size_t>(y) * side + x]; };
    auto seen = [&](int x, int y) {
        return x < 0 || y < 0 || x >= side || y >= side ? kFar : at(x, y);
    };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            at(x, y) = alphaAt(x, y) >= 0.5f ? 0 : kFar;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            at(x, y) = std::min({at(x, y), seen(x - 1, y) + 1, seen(x, y - 1) + 1,
                                 seen(x - 1, y - 1) + kDiagonal, seen(x + 1, y - 1) + kDiagonal});
    for (int y = side - 1; y >= 0; --y)
        for (int x = side - 1; x >= 0; --x)
            at(x, y) = std::min({at(x, y), seen(x + 1, y) + 1, seen(x, y + 1) + 1,
                                 seen(x + 1, y + 1) + kDiagonal, seen(x - 1, y + 1) + kDiagonal});
    for (size_t i = 0; i < distance.size(); ++i) {
        uint8_t* p = &pixels[i * 4];
        float border = std::clamp(static_cast<float>(radius) + 0.5f - distance[i], 0.0f, 1.0f);
        float a = p[3] / 255.0f, under = border * (1 - a), total = a + under;
        if (total <= 0) continue;
        for (int c = 0; c < 3; ++c)
            p[c] = toByte((p[c] / 255.0f * a + under) / total);
        p[3] = toByte(total);
    }
}

// Where a shape painted into `cell` lies in a texture of that size.
Sprite spriteIn(const SpriteShape& shape, const PackedRect& cell, eng::Vec2 texture) {
    Sprite sprite;
    eng::Vec2 min{static_cast<float>(cell.x), static_cast<float>(cell.y)};
    eng::Vec2 max =
        min + eng::Vec2(static_cast<float>(cell.width), static_cast<float>(cell.height));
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
    return sprite;
}

// Places the shapes in the room one after the other, painting each; `paint` takes the
// cell and its pixels, and the sprite goes into `sprites`.
// Every shape's pixels, painted on a few threads at once: the painters only read their
// own captures, and cold start waits for them.
std::vector<std::vector<uint8_t>> paintAll(const std::vector<SpriteShape>& shapes) {
    std::vector<std::vector<uint8_t>> pixels(shapes.size());
    eng::forEachOnHelpers(shapes.size(), kPainters, [&](size_t i) {
        pixels[i] = paintPixels(shapes[i]);
        if (shapes[i].stickerPx > 0) addSticker(pixels[i], shapes[i].size, shapes[i].stickerPx);
    });
    return pixels;
}

// Places the painted shapes that `keep` takes in the room one after the other; `paint`
// takes each cell and its pixels, and the sprite goes into `sprites`.
template <typename KeepFn, typename PaintFn>
void placeShapes(const PaintedSprites& painted, ShelfPacker& room, eng::Vec2 texture,
                 std::map<std::string, Sprite, std::less<>>& sprites, KeepFn keep, PaintFn paint) {
    for (size_t i = 0; i < painted.shapes.size(); ++i) {
        const SpriteShape& shape = painted.shapes[i];
        if (!keep(shape)) continue;
        std::optional<PackedRect> cell = room.place(shape.size, shape.size);
        if (!cell) {
            eng::logError("sprite atlas: no room for \"" + shape.name + "\"");
            continue;
        }
        paint(*cell, painted.pixels[i]);
        sprites.insert_or_assign(shape.name, spriteIn(shape, *cell, texture));
    }
}

void copyCell(SpriteSheet& sheet, const PackedRect& cell, const std::vector<uint8_t>& pixels) {
    for (int y = 0; y < cell.height; ++y)
        std::copy_n(&pixels[static_cast<size_t>(y) * cell.width * 4], cell.width * 4,
                    &sheet.rgba[(static_cast<size_t>(cell.y + y) * sheet.width + cell.x) * 4]);
}

eng::Vec2 sizeOf(const SpriteSheet& sheet) {
    return {static_cast<float>(sheet.width), static_cast<float>(sheet.height)};
}

}  // namespace

// Coordinates outside the sheet read as transparent black, whereas unpainted texels inside it are
// transparent white.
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
    sheet.room = ShelfPacker(width, height, 2);
    paintMoreSprites(sheet, spriteShapes());
    return sheet;
}

PaintedSprites paintSprites(std::vector<SpriteShape> shapes) {
    PaintedSprites painted;
    painted.pixels = paintAll(shapes);
    painted.shapes = std::move(shapes);
    return painted;
}

void paintMoreSprites(SpriteSheet& sheet, const std::vector<SpriteShape>& shapes) {
    placeShapes(
        paintSprites(shapes), sheet.room, sizeOf(sheet), sheet.sprites,
        [](const SpriteShape&) { return true; },
        [&](const PackedRect& cell, const std::vector<uint8_t>& pixels) {
            copyCell(sheet, cell, pixels);
        });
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
    width_ = sheet.width;
    height_ = sheet.height;
    earlySprites_ = sheet.sprites;
    room_ = sheet.room;
}

void SpriteAtlas::setLateSprites(const std::vector<SpriteShape>& shapes) {
    setLateSprites(paintSprites(shapes));
}

void SpriteAtlas::setLateSprites(const PaintedSprites& painted) {
    ShelfPacker room = room_;
    std::map<std::string, Sprite, std::less<>> sprites = earlySprites_;
    for (const SpriteShape& shape : painted.shapes)
        if (earlySprites_.count(shape.name))
            eng::logError("sprite atlas: \"" + shape.name + "\" is one of the game's own sprites");
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    placeShapes(
        painted, room, {static_cast<float>(width_), static_cast<float>(height_)}, sprites,
        [&](const SpriteShape& shape) { return !earlySprites_.count(shape.name); },
        [](const PackedRect& cell, const std::vector<uint8_t>& pixels) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, cell.x, cell.y, cell.width, cell.height, GL_RGBA,
                            GL_UNSIGNED_BYTE, pixels.data());
        });
    glBindTexture(GL_TEXTURE_2D, 0);
    table_ = SpriteTable(std::move(sprites));
}

SpriteAtlas::~SpriteAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// An unknown name gives a default Sprite instead of failing. It is static, so the returned
// reference stays valid.
const Sprite& SpriteAtlas::find(std::string_view name) const {
    static const Sprite kNone{};
    const Sprite* sprite = table_.find(name);
    return sprite ? *sprite : kNone;
}

}  // namespace render
