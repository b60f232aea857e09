#pragma once
// Renders characters with the game's font, exactly as the native text renderer asks for
// them, into a glyph atlas: every raster size, the line spacing, each glyph's bitmap and
// metrics, every kerning pair the font adjusts, and the font's box for a character
// missing at run time.
#include <optional>
#include <string>

#include "render/text_font_library.hpp"
#include "render/text_glyph_atlas.hpp"

namespace glyphs {

// Images are this wide and as tall as the glyphs need.
inline constexpr int kAtlasWidth = 1024;

// None, with the reason in `error`, when a glyph cannot be rendered.
std::optional<render::GlyphAtlas> bakeGlyphs(render::FontLibrary& font, const std::u32string& chars,
                                             std::string& error);

}  // namespace glyphs
