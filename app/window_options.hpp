#pragma once
// Command-line options of the window front end.
#include <optional>
#include <string>

struct WindowOptions {
    std::string contentDir;
    std::string storePath;          // empty: the player's data directory
    std::string script;             // a bonerun-sim script to run first
    std::string screenshot;         // save the last frame here and quit
    std::string spriteSheet;        // save every sprite, skin pictures too, here and quit
    std::optional<long> frames;     // frames to run (after the script)
    std::string analyticsLog;       // write the reported events here, one JSON line each
    std::string fontPath;           // a font file instead of asking fontconfig
    std::string startTimes;         // write when the first frame showed and the quit began
    std::string glyphAtlas;         // draw text from this baked atlas instead of a font
    bool stats = false;             // fps, frame time and draw calls once a second
    int width = 540, height = 960;  // window size in points (portrait)
};

// Parses argv; on a bad argument returns none and puts the message in `error`.
std::optional<WindowOptions> parseWindowOptions(int argc, char** argv,
                                                const std::string& defaultContent,
                                                std::string& error);
extern const char* const kWindowUsage;
