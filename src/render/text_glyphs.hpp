#pragma once
// The game's glyphs, from the backend the build has: with the font library (the native
// default) a font file or fontconfig's pick, or the atlas baked at build time when one is
// given; without it (the browser build, BONERUN_TEXT_FONTS off) the baked atlas only.
#include <memory>
#include <string>

#include "render/text_glyph_source.hpp"

namespace render {

struct TextSettings {
    std::string fontPath;   // a font file; empty: ask fontconfig
    std::string atlasPath;  // a baked glyph atlas (bonerun-glyphs) to draw from instead
};

// Never null; without usable glyphs it has logged why and is not ok().
std::unique_ptr<GlyphSource> openGameGlyphs(const TextSettings& settings);

// Whether this build can open fonts at run time.
bool fontLibraryBuiltIn();

}  // namespace render
