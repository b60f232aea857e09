/*
 * Reads the command line once from left to right into a WindowOptions that starts from the
 * defaults, so a repeated option overwrites its earlier value. The first bad argument ends the
 * pass with none and a message; paths are taken as given, and only the numbers are checked.
 */
#include "window_options.hpp"

#include <charconv>
#include <cstring>

const char* const kWindowUsage =
    "usage: bonerun [--content DIR] [--store PATH] [--script FILE] [--frames N]\n"
    "               [--screenshot FILE.png] [--font FILE] [--size WIDTHxHEIGHT] [--stats]\n"
    "               [--sprite-sheet FILE.png] [--analytics-log FILE] [--start-times FILE]\n"
    "               [--glyph-atlas FILE]\n";

namespace {

// The number must fill the whole text: "12a" stops short of the end and fails, as do empty text, a
// leading space or plus sign, and a value too big for a long.
bool parseNumber(const char* text, long& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc{} && ptr == end;
}

}  // namespace

std::optional<WindowOptions> parseWindowOptions(int argc, char** argv,
                                                const std::string& defaultContent,
                                                std::string& error) {
    WindowOptions o;
    o.contentDir = defaultContent;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves `i` onto the value, so the loop's own step then goes past it. Whatever follows is
        // taken, even another option's name.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--stats") {
            o.stats = true;
            continue;
        }
        const char* v = nullptr;
        // An option that takes a value must be named both here and below: missing here it is
        // refused as unknown, missing below its value is dropped.
        if (arg == "--content" || arg == "--store" || arg == "--script" || arg == "--screenshot" ||
            arg == "--sprite-sheet" || arg == "--font" || arg == "--frames" || arg == "--size" ||
            arg == "--analytics-log" || arg == "--start-times" || arg == "--glyph-atlas") {
            v = value();
            if (!v) return std::nullopt;
        } else {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
        if (arg == "--content") o.contentDir = v;
        if (arg == "--store") o.storePath = v;
        if (arg == "--script") o.script = v;
        if (arg == "--screenshot") o.screenshot = v;
        if (arg == "--sprite-sheet") o.spriteSheet = v;
        if (arg == "--font") o.fontPath = v;
        if (arg == "--glyph-atlas") o.glyphAtlas = v;
        if (arg == "--analytics-log") o.analyticsLog = v;
        if (arg == "--start-times") o.startTimes = v;
        if (arg == "--frames") {
            long n = 0;
            if (!parseNumber(v, n) || n < 1) {
                error = "--frames needs a whole number of at least 1";
                return std::nullopt;
            }
            o.frames = n;
        }
        if (arg == "--size") {
            const char* x = std::strchr(v, 'x');
            long w = 0, h = 0;
            // The part before the x is copied because parseNumber reads up to a terminating null.
            // "540x960" gives 540 and 960; "540x960x2" fails on "960x2".
            if (!x || !parseNumber(std::string(v, x).c_str(), w) || !parseNumber(x + 1, h) ||
                w < 64 || h < 64) {
                error = "--size needs WIDTHxHEIGHT, each at least 64";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        }
    }
    // Done after the loop, so an explicit --frames wins wherever it stands.
    if (!o.screenshot.empty() && !o.frames) o.frames = 60;
    return o;
}
