// bonerun: the game in a window.
#include <iostream>

#include "render/text_glyphs.hpp"
#include "window_app.hpp"

int main(int argc, char** argv) {
    std::string error;
    auto options = parseWindowOptions(argc, argv, BONERUN_CONTENT_DIR, error);
    if (!options) {
        std::cerr << "bonerun: " << error << '\n' << kWindowUsage;
        return 2;
    }
    // Without a font library, text comes from the atlas this build baked.
    if (options->glyphAtlas.empty() && !render::fontLibraryBuiltIn())
        options->glyphAtlas = BONERUN_GLYPH_ATLAS_FILE;
    WindowApp app(*options);
    return app.run();
}
