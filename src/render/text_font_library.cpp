/*
 * Opens one font file through SDL2_ttf and measures and draws its characters at the pixel sizes
 * asked for. The constructor settles on a file, trying the configured one before the installed
 * fonts, and open() records it with its smallest raster size. Queries go through fontAt(), which
 * opens further sizes on first use and keeps them in fonts_ until the destructor closes them.
 * open() and rasterize() share reportedMissing_, so characters counted at opening are not warned
 * about again when drawn.
 */
#include "render/text_font_library.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/log.hpp"

namespace render {

namespace {

std::string codePointName(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

const std::vector<int>& FontLibrary::rasterSizes() {
    static const std::vector<int> sizes{12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};
    return sizes;
}

FontLibrary::FontLibrary(const FontSettings& settings) {
    if (TTF_Init() != 0) {
        eng::logError(std::string("text is off: the font library could not start: ") +
                      TTF_GetError());
        return;
    }
    // Set only after TTF_Init succeeds, so the destructor calls TTF_Quit just when there is
    // something to undo.
    ttfStarted_ = true;
    std::string problems;
    if (!settings.path.empty()) {
        std::string why;
        if (open({settings.path, settings.faceIndex, ""}, why)) return;
        // Kept rather than logged at once: it becomes a warning if an installed font steps in, or
        // part of the final error if none does.
        problems = "the font file \"" + settings.path + "\" cannot be used (" + why + ")";
    }
    if (settings.searchInstalled) {
        std::string why;
        std::optional<FontFile> found = findFontCovering(gameGlyphSet(), why);
        // When a font is found but does not open, open() replaces why with its own reason, so the
        // message below fits either failure.
        if (found && open(*found, why)) {
            if (!problems.empty())
                eng::logWarning(problems + "; using " + found->path + " instead");
            return;
        }
        problems += (problems.empty() ? "" : "; ") + why;
    } else if (problems.empty()) {
        problems = "no font file given";
    }
    // One message for the whole failure: the game goes on without text.
    eng::logError("text is off: " + problems);
}

FontLibrary::~FontLibrary() {
    // A size that failed to open shares another size's font: close each once.
    std::set<TTF_Font*> owned;
    for (auto& [size, font] : fonts_)
        owned.insert(font);
    for (TTF_Font* font : owned)
        TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

// file_ is set only once the font has opened, so a failed attempt leaves ok() false and the next
// candidate can be tried. On success fonts_ holds at least one size, which the fallback in
// fontAt() relies on.
bool FontLibrary::open(const FontFile& file, std::string& why) {
    int size = rasterSizes().front();
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), size, file.faceIndex);
    if (!font) {
        why = TTF_GetError();
        return false;
    }
    file_ = file;
    fonts_[size] = font;
    // Say once which of the game's characters will show as boxes.
    std::string missing;
    int count = 0;
    for (char32_t c : gameGlyphSet()) {
        if (TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) continue;
        reportedMissing_.insert(c);
        if (++count <= 8) missing += " " + codePointName(c);
    }
    if (count > 0)
        eng::logWarning("font " + file.path + " lacks " + std::to_string(count) +
                        " of the game's characters:" + missing + (count > 8 ? " ..." : ""));
    return true;
}

TTF_Font* FontLibrary::fontAt(int size) {
    if (!ok() || size <= 0) return nullptr;
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(file_.path.c_str(), size, file_.faceIndex);
    if (!font) {
        eng::logWarning("font " + file_.path + " cannot open at size " + std::to_string(size) +
                        ": " + TTF_GetError());
        // Fall back on a size already open rather than trying again every frame.
        font = fonts_.begin()->second;
    }
    // Stored even when it is the fallback, so one pointer can sit under several sizes, and a
    // failing size is tried and warned about once.
    fonts_[size] = font;
    return font;
}

int FontLibrary::lineSkip(int size) {
    TTF_Font* font = fontAt(size);
    // At least 1 for an open font, so 0 stands for no font.
    return font ? std::max(1, TTF_FontLineSkip(font)) : 0;
}

int FontLibrary::advance(char32_t c, int size) {
    TTF_Font* font = fontAt(size);
    if (!font) return 0;
    int minX, maxX, minY, maxY, advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minX, &maxX, &minY, &maxY, &advance) != 0)
        return 0;
    return advance;
}

int FontLibrary::kerning(char32_t left, char32_t right, int size) {
    TTF_Font* font = fontAt(size);
    if (!font) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(left),
                                          static_cast<Uint32>(right));
}

bool FontLibrary::provides(char32_t c) {
    // Which characters a font covers does not depend on the size, so the one open() already holds
    // will do.
    TTF_Font* font = fontAt(rasterSizes().front());
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c));
}

std::optional<GlyphBitmap> FontLibrary::rasterize(char32_t c, int size) {
    TTF_Font* font = fontAt(size);
    if (!font) return std::nullopt;
    const auto code = static_cast<Uint32>(c);
    if (!TTF_GlyphIsProvided32(font, code) && reportedMissing_.insert(c).second)
        eng::logWarning("font " + file_.path + " has no glyph for " + codePointName(c));
    int minX, maxX, minY, maxY, advance;
    if (TTF_GlyphMetrics32(font, code, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return std::nullopt;
    GlyphBitmap out;
    out.advance = advance;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255});
    if (!rendered) return out;  // nothing to draw (a space renders no surface in some builds)
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return std::nullopt;
    // Crop to the ink. The surface starts at the pen (or further left for glyphs that
    // reach back) and at the line's top.
    auto alphaAt = [rgba](int x, int y) {
        // RGBA32 keeps its bytes in the order R, G, B, A on any platform, so alpha is byte 3. Rows
        // are stepped by pitch because they may be padded.
        return static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    };
    // Starts as an inverted box that the first inked pixel replaces. Without ink, as for a space,
    // x1 stays -1 and the result carries just the advance.
    int x0 = rgba->w, x1 = -1, y0 = rgba->h, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= 0) {
        out.width = x1 - x0 + 1;
        out.height = y1 - y0 + 1;
        // A negative minX means the surface starts that far left of the pen: minX -2 with ink from
        // column 0 gives left -2, while minX 3 with ink from column 3 gives 3.
        out.left = x0 + std::min(0, minX);
        out.top = y0;
        out.alpha.resize(static_cast<size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.alpha[static_cast<size_t>(y) * out.width + x] = alphaAt(x0 + x, y0 + y);
    }
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace render
